// The UI model headless: clicks, text input, drop-downs, vertical layout and scrolling.
#include <gtest/gtest.h>

#include "platform/engine/gui/recorder_gui.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/widgets.h"
#include "tests/support/test_world.h"

namespace oru {
namespace {

// Checks the UI without a window, in two halves. Widgets are components on objects in a TestWorld:
// they report through listeners, and their layout is read from computedRect after
// Canvas::ForceUpdateCanvases. RecorderGui is used on its own: Press and Type script the input
// ahead of a pass, the widget calls in the pass answer with it, and Calls lists what that pass
// drew.
TEST(Ui, ButtonsReactOnlyWhenActiveAndInteractableAndAFailingListenerIsContained) {
    testing::TestWorld w;
    GameObject& o = w.LiveScene().CreateObject("Send");
    auto& b = o.AddComponent<Button>();
    int clicks = 0;
    // The failing listener comes first, so a count of 1 shows that its exception stops neither the
    // next listener nor the code that called Click.
    b.onClick.AddListener([] { throw std::runtime_error("listener broke"); });
    b.onClick.AddListener([&] { ++clicks; });
    b.Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(w.log().ContainsPart("listener broke"));
    b.interactable = false;
    b.Click();
    // Switched back on before the object is deactivated, so that each refused click has a single
    // cause.
    b.interactable = true;
    o.SetActive(false);
    b.Click();
    EXPECT_EQ(clicks, 1);

    GameObject& f = w.engine().ActiveScene()->CreateObject("Field");
    auto& in = f.AddComponent<InputField>();
    std::string submitted;
    in.onSubmit.AddListener([&](const std::string& s) { submitted = s; });
    // The limit counts UTF-8 bytes and must be set before the text. The letters c and h take two,
    // and à needs two more, which makes 4; a cut at 3 would split it, so the text ends at "ch".
    in.characterLimit = 3;
    in.SetText("chào bạn");  // cut on a character boundary
    EXPECT_EQ(in.text(), "ch");
    in.Submit();
    EXPECT_EQ(submitted, "ch");

    auto& d = f.AddComponent<Dropdown>();
    d.options = {"a", "b"};
    // Starts at -1, which is no valid index, so a listener that was never called can be told
    // apart.
    int changed = -1;
    d.onValueChanged.AddListener([&](int v) { changed = v; });
    // Index 5 is past the two options and is clamped to the last one, 1; the listener hears the
    // clamped value.
    d.SetValue(5);
    EXPECT_EQ(d.value(), 1);
    EXPECT_EQ(changed, 1);
}

TEST(Ui, VerticalLayoutStacksBubblesAndTheScrollPositionMovesTheContent) {
    testing::TestWorld w;
    Scene& s = w.LiveScene();
    GameObject& root = s.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    GameObject& view = root.CreateChild("Scroll");
    view.rect.SetFixed(0, 100, 540, 300);
    auto& scroll = view.AddComponent<ScrollView>();
    GameObject& content = view.CreateChild("Content");
    content.rect.SetStretch(0, 0, 0, 0);
    auto& layout = content.AddComponent<VerticalLayout>();
    scroll.content = Ref<GameObject>(content);
    // Even bubbles are long and aligned to Start, odd ones short and aligned to End, so the first
    // two differ in both side and height when compared below.
    for (int i = 0; i < 20; ++i) {
        GameObject& bubble = content.CreateChild("Bubble");
        auto& t = bubble.AddComponent<Text>();
        t.fitHeight = true;
        t.SetText(i % 2 ? "short"
                        : "a much longer line that has to wrap inside the bubble at least once or twice");
        auto& le = bubble.AddComponent<LayoutElement>();
        le.align = i % 2 ? LayoutElement::Align::End : LayoutElement::Align::Start;
        // A bubble as wide as the layout would have the same x at either end; the cap leaves room
        // for the alignment to show.
        le.maxWidthFraction = 0.75f;
    }
    // Position 1 is the top and 0 the bottom, so -0.1 asks for a point past the bottom and must
    // end at the bottom.
    scroll.SetVerticalNormalizedPosition(-0.1f);
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(layout.childTops.size(), 20u);
    EXPECT_TRUE(std::is_sorted(layout.childTops.begin(), layout.childTops.end()));
    EXPECT_GT(content.computedRect.h, view.computedRect.h);
    // At (past) the bottom, the content's bottom meets the view's bottom.
    EXPECT_NEAR(content.computedRect.y + content.computedRect.h, view.computedRect.y + view.computedRect.h,
                0.5);
    const Rect& userBubble = content.GetChild(1)->computedRect;
    const Rect& botBubble = content.GetChild(0)->computedRect;
    EXPECT_GT(userBubble.x, botBubble.x);  // user bubbles sit on the right
    EXPECT_GT(botBubble.h, userBubble.h);  // the long line wrapped
    scroll.SetVerticalNormalizedPosition(1);
    // The new scroll position is applied by another update before computedRect is read again.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(content.computedRect.y, view.computedRect.y, 0.5);
}

TEST(Ui, RecorderGuiRecordsAPassAndPressesScriptedButtons) {
    RecorderGui gui;
    // Scripted ahead of the pass that is to see it. One press answers one time: Play returns true
    // in the first pass and false in the second.
    gui.Press("Play");
    gui.BeginPass();
    gui.BeginVertical("box");
    EXPECT_FALSE(gui.LayoutButton("Idle"));
    EXPECT_TRUE(gui.LayoutButton("Play"));
    gui.EndVertical();
    EXPECT_EQ(gui.Calls(), (std::vector<std::string>{"BeginVertical:box", "LayoutButton:Idle",
                                                     "LayoutButton:Play", "EndVertical"}));
    gui.BeginPass();
    EXPECT_FALSE(gui.LayoutButton("Play"));
}

TEST(Ui, RecorderGuiNamesTheRectanglesOfPlacedWidgetsAndTypesIntoThemInFieldOrder) {
    RecorderGui gui;
    // Fields are numbered from 0 in call order, and those with and without a rectangle share one
    // count. TextField(first) is field 0 and the placed one is field 1, so the text goes to the
    // latter.
    gui.Type(1, "typed");
    gui.Press("Speak");
    gui.BeginPass();
    std::string first = "a";
    EXPECT_FALSE(gui.TextField(first));
    EXPECT_EQ(gui.TextField(Rect{170, 10, 200, 30}, "Hello"), "typed");  // the second field of the pass
    EXPECT_TRUE(gui.Button(Rect{195.5f, 40, 150, 50}, "Speak"));
    // The record holds the text after typing, so "typed" and not "Hello". Rectangles are written
    // as x, y, width and height, with whole numbers bare and 195.5 keeping its fraction.
    EXPECT_EQ(gui.Calls(), (std::vector<std::string>{"TextField:a", "TextField@170,10,200,30:typed",
                                                     "Button@195.5,40,150,50:Speak"}));
    // A new pass starts a new list, so Calls()[0] below is this pass's first call, and the press
    // on Speak is already used up.
    gui.BeginPass();
    EXPECT_EQ(gui.TextField(Rect{-5, 0, 1, 1}, "kept"), "kept");
    EXPECT_FALSE(gui.Button(Rect{0, 0, 1, 1}, "Speak"));
    EXPECT_EQ(gui.Calls()[0], "TextField@-5,0,1,1:kept");
}

}  // namespace
}  // namespace oru
