// ImGui calls behind the GUI facade.
#include "platform/render/imgui_gui.h"

#include <algorithm>
#include <string>

#include "imgui_stdlib.h"

namespace oru::render {
namespace {
constexpr float kLayoutButtonMinWidth = 120;
}  // namespace

void ImguiGui::BeginPass() {
    open_ = false;
    shown_ = false;
    ids_ = 0;
    placed_ = 0;
    groups_.clear();
}

void ImguiGui::EnsureWindow() {
    if (open_) return;
    open_ = shown_ = true;
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.92f);
    ImGui::Begin("Debug", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
}

void ImguiGui::EndPass() {
    while (!groups_.empty()) EndVertical();
    if (open_) ImGui::End();
    open_ = false;
}

void ImguiGui::Label(std::string_view text) {
    EnsureWindow();
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

bool ImguiGui::TextField(std::string& value) {
    EnsureWindow();
    ImGui::PushID(++ids_);
    ImGui::SetNextItemWidth(240);
    const bool changed = ImGui::InputText("##field", &value);
    ImGui::PopID();
    return changed;
}

bool ImguiGui::Button(std::string_view label) {
    EnsureWindow();
    ImGui::PushID(++ids_);
    const bool pressed = ImGui::Button(std::string(label).c_str());
    ImGui::PopID();
    return pressed;
}

bool ImguiGui::LayoutButton(std::string_view label) {
    EnsureWindow();
    ImGui::PushID(++ids_);
    // The group's width, but never narrower than the label: in a window that sizes itself to its
    // content a width taken only from the window would shrink it to nothing.
    const std::string text(label);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float fit = ImGui::CalcTextSize(text.c_str(), nullptr, true).x + style.FramePadding.x * 2;
    const float width = std::max({ImGui::GetContentRegionAvail().x, fit, kLayoutButtonMinWidth});
    const bool pressed = ImGui::Button(text.c_str(), ImVec2(width, 0));
    ImGui::PopID();
    return pressed;
}

void ImguiGui::BeginVertical(std::string_view style) {
    EnsureWindow();
    std::unique_ptr<ImDrawListSplitter> box;
    if (!style.empty()) {
        box = std::make_unique<ImDrawListSplitter>();
        box->Split(ImGui::GetWindowDrawList(), 2);
        box->SetCurrentChannel(ImGui::GetWindowDrawList(), 1);
    }
    groups_.push_back(std::move(box));
    ImGui::BeginGroup();
    ImGui::Indent(6);
    ImGui::Dummy(ImVec2(0, 2));
}

void ImguiGui::EndVertical() {
    if (groups_.empty()) return;
    ImGui::Dummy(ImVec2(0, 2));
    ImGui::Unindent(6);
    ImGui::EndGroup();
    if (auto& box = groups_.back()) {
        ImDrawList* dl = ImGui::GetWindowDrawList();
        box->SetCurrentChannel(dl, 0);
        const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
        dl->AddRectFilled(lo, ImVec2(hi.x + 6, hi.y), ImGui::GetColorU32(ImGuiCol_FrameBg), 6);
        box->Merge(dl);
    }
    groups_.pop_back();
}

Rect ImguiGui::BeginPlaced(const Rect& at) {
    const Rect r = screen_.ToWindow(at);
    ImGui::SetNextWindowPos(ImVec2(r.x, r.y));
    ImGui::SetNextWindowSize(ImVec2(r.w, r.h));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    // The name is the widget's place in the pass, so a widget keeps its ImGui state (focus, the
    // text being edited) from pass to pass.
    const std::string name = "##placed" + std::to_string(++placed_);
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav);
    ImGui::PopStyleVar(3);
    return r;
}

std::string ImguiGui::TextField(const Rect& at, std::string_view value) {
    std::string text(value);
    const Rect r = BeginPlaced(at);
    // The frame fills the rectangle's height: the text sits in its middle.
    const float padY = std::max(0.0f, (r.h - ImGui::GetFontSize()) / 2);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, padY));
    // An outline, as the light style's field is as white as many backgrounds.
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    ImGui::SetNextItemWidth(r.w);
    ImGui::InputText("##field", &text);
    ImGui::PopStyleVar(2);
    ImGui::End();
    return text;
}

bool ImguiGui::Button(const Rect& at, std::string_view label) {
    const Rect r = BeginPlaced(at);
    const bool pressed = ImGui::Button(std::string(label).c_str(), ImVec2(r.w, r.h));
    ImGui::End();
    return pressed;
}

}  // namespace oru::render
