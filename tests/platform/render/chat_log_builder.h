// The play screen's chat log as the game builds it: a scroll view whose content stacks the bubbles.
#pragma once

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/widgets.h"

namespace oru::render::testing {

struct ChatLog {
    GameObject* view = nullptr;
    ScrollView* scroll = nullptr;
    GameObject* content = nullptr;
};

// Bot bubbles on the left, the player's on the right, scrolled to the newest (the bottom).
inline ChatLog BuildChatLog(GameObject& canvas, int bubbles) {
    ChatLog log;
    log.view = &canvas.CreateChild("ChatView");
    log.view->rect.SetFixed(0, 560, 540, 300);
    log.scroll = &log.view->AddComponent<ScrollView>();
    GameObject& bg = log.view->CreateChild("ViewBg");
    bg.rect.SetStretch(0, 0, 0, 0);
    bg.AddComponent<Image>().color = Color::Rgb(0xFFF8F0);
    log.content = &log.view->CreateChild("Content");
    log.content->rect.SetStretch(0, 0, 0, 0);
    log.content->AddComponent<VerticalLayout>();
    log.scroll->content = Ref<GameObject>(log.content);
    for (int i = 0; i < bubbles; ++i) {
        GameObject& b = log.content->CreateChild("Bubble");
        auto& t = b.AddComponent<Text>();
        t.SetText(i % 2 ? "You: I am fine " + std::to_string(i)
                        : "Oru: Xin chào! Hôm nay bạn thế nào? " + std::to_string(i));
        t.fitHeight = true;
        t.padding = 10;
        t.cornerRadius = 14;
        t.background = i % 2 ? Color::Rgb(0xD7F0E8) : Color::Rgb(0xEDE4FB);
        auto& le = b.AddComponent<LayoutElement>();
        le.align = i % 2 ? LayoutElement::Align::End : LayoutElement::Align::Start;
        le.maxWidthFraction = 0.75f;
    }
    log.scroll->SetVerticalNormalizedPosition(0);
    return log;
}

}  // namespace oru::render::testing
