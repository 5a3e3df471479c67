// Drawing ImGui's InputText at the field's place and passing edits both ways.
#include "platform/render/field_editor.h"

#include "imgui_stdlib.h"

namespace oru::render {

int FieldEditor::Callback(ImGuiInputTextCallbackData* data) {
    auto* self = static_cast<FieldEditor*>(data->UserData);
    InputField* f = self->field_.Get();
    if (data->EventFlag == ImGuiInputTextFlags_CallbackAlways && f &&
        (self->forceSync_ || f->text() != self->synced_)) {
        // The game set the text (cleared it after a send, or cut it to the limit): show that instead.
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, f->text().c_str(), f->text().c_str() + f->text().size());
        self->synced_ = f->text();
        self->forceSync_ = false;
    }
    return 0;
}

void FieldEditor::Edit(PointerRouter& router, FontSet& fonts, const FieldLook& look, const Palette& palette) {
    InputField* f = router.Focused();
    if (!f || !look.visible) {
        field_ = nullptr;
        active_ = false;
        refocus_ = false;
        return;
    }
    if (field_.Get() != f) {
        field_ = Ref<InputField>(f);
        synced_ = f->text();
        forceSync_ = false;
        active_ = false;
        refocus_ = false;
    }
    if (!active_) buffer_ = f->text();
    // A focus request stands until ImGui has given the field the keyboard: a click that ImGui saw
    // land outside the editor (the Send button) takes it away again in the frame of the request.
    if (router.TakeFocusRequest()) refocus_ = true;
    const bool focusNow = refocus_;

    const Rect& r = look.window;
    ImFont* font = fonts.ForPixels(look.pixels, look.bold);
    ImGui::SetNextWindowPos(ImVec2(r.x, r.y));
    ImGui::SetNextWindowSize(ImVec2(r.w, r.h));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(look.padding, std::max(0.0f, (r.h - look.pixels) / 2)));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_Text, ToImColor(look.text));
    ImGui::PushStyleColor(ImGuiCol_TextDisabled,
                          ToImColor({look.text.r, look.text.g, look.text.b, look.text.a * 0.45f}));
    ImGui::PushStyleColor(ImGuiCol_TextSelectedBg,
                          ToImColor({palette.accent.r, palette.accent.g, palette.accent.b, 0.35f}));
    ImGui::Begin(kWindowName, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
    ImGui::PushFont(font);
    ImGui::SetWindowFontScale(look.pixels / font->FontSize);
    ImGui::SetNextItemWidth(r.w);
    if (focusNow) ImGui::SetKeyboardFocusHere();
    const bool enter =
        ImGui::InputTextWithHint("##text", f->placeholder.c_str(), &buffer_,
                                 ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackAlways,
                                 &FieldEditor::Callback, this);
    const bool deactivated = ImGui::IsItemDeactivated();
    active_ = ImGui::IsItemActive();
    if (active_) refocus_ = false;
    ImGui::SetWindowFontScale(1);
    ImGui::PopFont();
    ImGui::End();
    ImGui::PopStyleColor(6);
    ImGui::PopStyleVar(5);

    if (buffer_ != f->text()) {
        f->SetText(buffer_);
        if (f->text() != buffer_) forceSync_ = true;  // the field kept less (its limit)
    }
    synced_ = f->text();
    if (enter) {
        f->Submit();
        // A chat field stays ready for the next line.
        router.RequestFocusAgain();
    } else if (deactivated && !focusNow) {
        router.Focus(nullptr);  // Escape, or a click ImGui took elsewhere
    }
}

}  // namespace oru::render
