// Mouse and keyboard through the window: clicks on the topmost widget, typing, scrolling, lists, quitting.
#include "imgui.h"
#include "platform/engine/ui/input.h"
#include "tests/platform/render/chat_log_builder.h"
#include "tests/platform/render/window_fixture.h"

namespace oru::render {
namespace {

using testing::WindowTest;

TEST_F(WindowTest, AClickReachesTheTopmostInteractableButtonUnderThePointerOnly) {
    GameObject& canvas = MakeCanvas();
    int a = 0, b = 0, covered = 0, see = 0, top = 0, off = 0;
    GameObject& btA = MakeButton(canvas, "A", {20, 20, 200, 80}, "A", &a);
    GameObject& btB = MakeButton(canvas, "B", {20, 120, 200, 80}, "B", &b);
    GameObject& btOff = MakeButton(canvas, "Off", {20, 220, 200, 80}, "Off", &off);
    btOff.GetComponent<oru::Button>()->interactable = false;
    GameObject& btCovered = MakeButton(canvas, "Covered", {20, 320, 200, 80}, "Covered", &covered);
    MakeImage(canvas, "Panel", {0, 300, 540, 120}, Color::Rgb(0xFFFFFF));  // drawn over it
    GameObject& btSee = MakeButton(canvas, "SeeThrough", {20, 450, 200, 80}, "S", &see);
    MakeImage(canvas, "Glass", {0, 430, 540, 120}, Color{1, 1, 1, 0});  // invisible: no block
    GameObject& overlay = MakeCanvas(10, "Overlay");
    GameObject& btTop = MakeButton(overlay, "Top", {20, 120, 200, 80}, "Top", &top);  // over B
    btTop.SetActive(false);
    Frames(1);

    Click(Centre(btA));
    Click(Centre(btB));
    Click(Centre(btOff));
    Click(Centre(btCovered));
    Click(Centre(btSee));
    EXPECT_EQ((std::vector<int>{a, b, off, covered, see}), (std::vector<int>{1, 1, 0, 0, 1}));

    // A press that leaves the button before the release is no click; one on the label text is.
    window_->HandlePointer(Centre(btA), true);
    window_->HandlePointer({400, 700}, true);
    window_->HandlePointer({400, 700}, false);
    Click({btA.computedRect.x + btA.computedRect.w / 2, btA.computedRect.y + 8});
    EXPECT_EQ(a, 2);

    btTop.SetActive(true);
    Frames(1);
    Click(Centre(btB));
    EXPECT_EQ(top, 1);
    EXPECT_EQ(b, 1);
    overlay.SetActive(false);
    Frames(1);
    Click(Centre(btB));
    EXPECT_EQ(b, 2);

    // The same through SDL's own events, as the mouse sends them.
    PushClick(window_->CanvasToWindow(Centre(btA)));
    Frames(1);
    EXPECT_EQ(a, 3);
}

TEST_F(WindowTest, AClickFocusesAFieldTypingEditsItAndEnterOrSendKeepTheFieldForTheNextLine) {
    GameObject& canvas = MakeCanvas();
    GameObject& fieldObj = canvas.CreateChild("inputField");
    fieldObj.rect.SetFixed(20, 880, 380, 60);
    auto& field = fieldObj.AddComponent<InputField>();
    field.placeholder = "type here...";
    std::vector<std::string> sent;
    field.onSubmit.AddListener([&](const std::string& s) {
        sent.push_back(s);
        field.SetText("");  // as a chat screen clears the field after sending
    });
    int sends = 0;
    GameObject& send = MakeButton(canvas, "Send", {410, 880, 110, 60}, "Send", &sends);
    Frames(1);
    EXPECT_EQ(window_->FocusedField(), nullptr);

    Click(Centre(fieldObj));
    EXPECT_EQ(window_->FocusedField(), &field);
    PushText("Xin ");  // typed before the editor took the keyboard: kept, not lost
    Frames(2);
    EXPECT_TRUE(window_->EditorActive());
    PushText("chào");
    Frames(1);
    EXPECT_EQ(field.text(), "Xin chào");
    PushKey(SDL_SCANCODE_BACKSPACE, true);
    PushKey(SDL_SCANCODE_BACKSPACE, false);  // same frame: the release waits, the press counts
    Frames(2);
    EXPECT_EQ(field.text(), "Xin chà");
    PushKey(SDL_SCANCODE_RETURN, true);
    PushKey(SDL_SCANCODE_RETURN, false);
    Frames(2);
    EXPECT_EQ(sent, (std::vector<std::string>{"Xin chà"}));
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(window_->FocusedField(), &field);
    Frames(1);
    PushText("b");
    Frames(1);
    EXPECT_EQ(field.text(), "b");  // the cleared text, not the old one, is edited on

    // The game sets the text while it is being edited: the editor shows the game's text.
    field.SetText("hello");
    Frames(1);
    PushText("!");
    Frames(1);
    EXPECT_EQ(field.text(), "hello!");

    // The send button gets its click and the field keeps the keyboard, as after Enter: the next line
    // is typed straight on.
    Frames(1);
    Click(Centre(send));
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(window_->FocusedField(), &field);
    Frames(2);
    EXPECT_TRUE(window_->EditorActive());
    PushText("?");
    Frames(1);
    EXPECT_EQ(field.text(), "hello!?");
    // The same through SDL's own mouse events, which ImGui sees as a click outside its editor.
    PushClick(window_->CanvasToWindow(Centre(send)));
    Frames(3);
    EXPECT_EQ(sends, 2);
    PushText("!");
    Frames(1);
    EXPECT_EQ(field.text(), "hello!?!");

    // A click on nothing that can be pressed lets go of the keyboard.
    Click({270, 400});
    EXPECT_EQ(window_->FocusedField(), nullptr);
    Frames(2);
    EXPECT_FALSE(window_->EditorActive());
    PushText("zzz");
    Frames(1);
    EXPECT_EQ(field.text(), "hello!?!");

    // Escape closes the editor too; a hidden field gives up focus.
    Click(Centre(fieldObj));
    Frames(2);
    PushKey(SDL_SCANCODE_ESCAPE, true);
    Frames(1);
    PushKey(SDL_SCANCODE_ESCAPE, false);
    Frames(1);
    EXPECT_EQ(window_->FocusedField(), nullptr);
    Click(Centre(fieldObj));
    fieldObj.SetActive(false);
    Frames(1);
    EXPECT_EQ(window_->FocusedField(), nullptr);
}

class ChatLogTest : public WindowTest {
  protected:
    void Build(int bubbles) {
        const testing::ChatLog log = testing::BuildChatLog(MakeCanvas(), bubbles);
        view_ = log.view;
        scroll_ = log.scroll;
        Frames(2);
    }
    GameObject* view_ = nullptr;
    ScrollView* scroll_ = nullptr;
};

TEST_F(ChatLogTest, OnlyTheVisibleBubblesOfALongLogAreDrawn) {
    Build(10000);
    const DrawCounts big = window_->LastFrameCounts();
    EXPECT_LT(big.objects, 30u);
    EXPECT_GT(big.texts, 3u);
    scroll_->SetVerticalNormalizedPosition(0.5f);
    Frames(1);
    EXPECT_LT(window_->LastFrameCounts().objects, 30u);
}

TEST_F(ChatLogTest, TheWheelAndADragScrollTheLogAndAClippedBubbleTakesNoClick) {
    Build(60);
    GameObject* content = scroll_->content.Get();
    // A button inside the log, scrolled out of view above.
    int clicks = 0;
    GameObject& inLog = MakeButton(*content, "InLog", {0, 0, 200, 50}, "old", &clicks);
    inLog.SetSiblingIndex(0);
    Frames(1);
    ASSERT_LT(inLog.computedRect.y + inLog.computedRect.h, view_->computedRect.y);
    Click({100, inLog.computedRect.y + 25 > 0 ? inLog.computedRect.y + 25 : 300});
    EXPECT_EQ(clicks, 0);

    window_->HandleWheel(Centre(*view_), 3);
    Frames(1);
    const float afterWheel = scroll_->verticalNormalizedPosition();
    EXPECT_GT(afterWheel, 0);
    window_->HandleWheel({270, 100}, 3);  // outside the view: nothing scrolls
    Frames(1);
    EXPECT_EQ(scroll_->verticalNormalizedPosition(), afterWheel);

    // Dragging the content down shows older lines, like a phone.
    const Vec2 c = Centre(*view_);
    window_->HandlePointer(c, true);
    window_->HandlePointer({c.x, c.y + 60}, true);
    window_->HandlePointer({c.x, c.y + 120}, true);
    window_->HandlePointer({c.x, c.y + 120}, false);
    Frames(1);
    EXPECT_GT(scroll_->verticalNormalizedPosition(), afterWheel);
    scroll_->SetVerticalNormalizedPosition(1);
    Frames(1);
    Click(Centre(inLog));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, TogglesFlipAndDropdownsOpenPickAndCloseWithoutClickingWhatIsUnderneath) {
    GameObject& canvas = MakeCanvas();
    GameObject& tg = canvas.CreateChild("Sound");
    tg.rect.SetFixed(20, 20, 300, 50);
    auto& toggle = tg.AddComponent<Toggle>();
    GameObject& dd = canvas.CreateChild("Language");
    dd.rect.SetFixed(20, 100, 300, 50);
    auto& drop = dd.AddComponent<Dropdown>();
    drop.options = {"English", "Tiếng Việt", "Français"};
    int changes = 0;
    drop.onValueChanged.AddListener([&](int) { ++changes; });
    int under = 0;
    MakeButton(canvas, "Under", {20, 200, 300, 50}, "under", &under);  // where the list opens
    Frames(1);

    Click(Centre(tg));
    EXPECT_TRUE(toggle.isOn());
    toggle.interactable = false;
    Click(Centre(tg));
    EXPECT_TRUE(toggle.isOn());

    Click(Centre(dd));
    Frames(1);
    // Rows of the list sit below the control, one control-height each.
    Click({100, 150 + 50 * 1 + 25});
    EXPECT_EQ(drop.value(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(under, 0);
    Frames(1);
    Click(Centre(dd));
    Click({450, 600});  // outside: closes, picks nothing
    Click({100, 150 + 50 * 1 + 25});
    EXPECT_EQ(drop.value(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(under, 1);  // the list was closed, so the button under it is reachable again
}

TEST_F(WindowTest, ClosingTheWindowOrAQuitRequestEndsTheLoop) {
    Frames(1);
    world_.engine().RequestQuit();
    EXPECT_FALSE(window_->Frame(world_.engine(), 1.0 / 60));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    const auto frames = world_.engine().FrameCount();
    EXPECT_FALSE(window_->Frame(world_.engine(), 1.0 / 60));
    EXPECT_EQ(world_.engine().FrameCount(), frames);  // no frame ran after the close
}

TEST_F(WindowTest, InputThatArrivesWhileAFrameIsHeldIsDroppedAndNothingStaysHeld) {
    GameObject& canvas = MakeCanvas();
    GameObject& fieldObj = canvas.CreateChild("inputField");
    fieldObj.rect.SetFixed(20, 880, 380, 60);
    auto& field = fieldObj.AddComponent<InputField>();
    int sends = 0;
    GameObject& send = MakeButton(canvas, "Send", {410, 880, 110, 60}, "Send", &sends);
    const Vec2 sendAt = window_->CanvasToWindow(Centre(send));
    auto pushButton = [sendAt](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Sint32>(sendAt.x);
        e.button.y = static_cast<Sint32>(sendAt.y);
        SDL_PushEvent(&e);
    };
    // Submitting holds the frame up, as the game's blocking probe does, while the player goes on
    // typing and clicking; the Enter that submitted is let go meanwhile.
    std::vector<std::string> sent;
    int holds = 0;
    field.onSubmit.AddListener([&](const std::string& line) {
        sent.push_back(line);
        field.SetText("");
        PushText("lost");
        PushKey(SDL_SCANCODE_RETURN, false);
        PushKey(SDL_SCANCODE_A, true);
        pushButton(SDL_MOUSEBUTTONDOWN);
        pushButton(SDL_MOUSEBUTTONUP);
        for (int i = 0; i < 3; ++i) holds += window_->HoldFrame();
    });
    Frames(1);
    Click(Centre(fieldObj));
    Frames(2);
    PushText("hi");
    PushKey(SDL_SCANCODE_RETURN, true);
    Frames(2);
    EXPECT_EQ(holds, 3);
    EXPECT_EQ(sent, (std::vector<std::string>{"hi"}));
    EXPECT_EQ(sends, 0);
    EXPECT_EQ(field.text(), "");
    // Enter's release reached ImGui, or it would repeat the submit once its key-repeat delay is up.
    EXPECT_FALSE(ImGui::GetIO().KeysDown[SDL_SCANCODE_RETURN]);
    Frames(1);
    PushText("x");
    Frames(1);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(field.text(), "x");

    // A press from before the wait whose release comes during it is no click and holds nothing.
    window_->HandlePointer(Centre(send), true);
    pushButton(SDL_MOUSEBUTTONUP);
    EXPECT_TRUE(window_->HoldFrame());
    Frames(1);
    EXPECT_EQ(sends, 0);
    EXPECT_FALSE(oru::Input::Pointer().primaryHeld);
    Click(Centre(send));
    EXPECT_EQ(sends, 1);

    // Closing the window during the wait ends it, and no frame runs after.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window_->HoldFrame());
    EXPECT_FALSE(window_->Frame(world_.engine(), 1.0 / 60));
}

}  // namespace
}  // namespace oru::render
