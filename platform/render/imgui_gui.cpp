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

}  // namespace oru::render
