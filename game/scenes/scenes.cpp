// Scene data: the start menu scene and the play scene, built from the UI model.
#include "game/scenes/scenes.h"

#include "game/ads/show_ads_manager.h"
#include "game/app/csv_parsing.h"
#include "game/app/game_manager.h"
#include "game/conversation/chat_window_example_mobile_web.h"
#include "game/core/my_constant.h"
#include "game/scenes/debug_scenes.h"
#include "game/scenes/periphery_scenes.h"
#include "game/scenes/speech_panel.h"
#include "game/scenes/ui_builder.h"
#include "game/scenes/voice_scene.h"
#include "game/scenes/wardrobe_scene.h"
#include "game/screens/main_menu.h"
#include "game/screens/menu_game_play.h"
#include "game/screens/text_chat.h"
#include "game/translation/gc_translation_example.h"
#include "game/translation/language_translator_demo.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/widgets.h"

namespace oru::game {
namespace {

using namespace ui;
using namespace ui::palette;

// Registers the game's scenes with the engine and builds two of them, the start menu and the play
// screen, as trees of UI objects laid out for a 540 by 960 area. The start scene is built in one
// call, while the play scene queues steps that hand their results on through one shared PlayParts.
// The order of those steps matters: the first sets the root and the menu that later ones
// dereference, and the translator must exist before the speech front takes its pointer. Widgets
// reach the game's components as Ref fields, and some also get click listeners here.
GameObject& CanvasRoot(Scene& scene, std::string name, int sortOrder = 0) {
    GameObject& root = scene.CreateObject(std::move(name));
    root.AddComponent<Canvas>().sortOrder = sortOrder;
    return root;
}

// ---- start scene ---------------------------------------------------------------------------------

void BuildStartScene(SceneBuild& build) {
    Scene& scene = build.scene();
    auto& gm = scene.CreateObject("GameManager").AddComponent<GameManager>();
    gm.helloTexts = {
        "Xin chào! Mình là Oru. Hôm nay bạn thấy thế nào?",
        "Chào bạn! Mình rất vui khi được gặp lại bạn.",
        "Chào bạn nhé! Hôm nay có chuyện gì vui không?",
        "Bạn đến rồi! Mình đang chờ bạn đấy.",
    };
    scene.CreateObject("CSVParsing").AddComponent<CSVParsing>();
    scene.CreateObject("ShowAdsManager").AddComponent<ShowAdsManager>();
    scene.CreateObject("GC_Translation_Example").AddComponent<GC_Translation_Example>();

    GameObject& root = CanvasRoot(scene, "Canvas");
    // Later children draw over earlier ones, so the background comes first, then the glows, then
    // the texts and cards.
    Panel(root, "Background", {0, 0, 540, 960}, Color::Rgb(0xFCE9F1));
    // Each glow's corner radius is half its side (210 of 420, 190 of 380), which turns the square
    // into a circle. Both run past the edges of the 540 by 960 area, so only a part of each shows.
    Panel(root, "GlowTop", {-120, -140, 420, 420}, Color::Rgb(0xF9D5E5, 0.8f), 210);
    Panel(root, "GlowBottom", {300, 700, 380, 380}, Color::Rgb(0xD6E9F8, 0.8f), 190);
    Label(root, "Title", {0, 150, 540, 100}, "Oru", 96, kInk, Text::Align::Center, true);
    Label(root, "Subtitle", {40, 262, 460, 40}, "your little friend on the screen", 24, kInkSoft,
          Text::Align::Center);

    // The gender and age cards take the same rectangle, so no more than one of them may be active
    // at a time.
    GameObject& gender = Panel(root, "objGioiTinh", {40, 360, 460, 250}, kCard, 28);
    Text& textGioiTinh = Label(gender, "textGioiTinh", {20, 34, 420, 50}, "Are you a boy or a girl?", 30,
                               kInk, Text::Align::Center, true);
    auto male = MakeButton(gender, "btNam", {40, 130, 180, 72}, "Male", kSky, kInk, 28, 36);
    auto female = MakeButton(gender, "btNu", {240, 130, 180, 72}, "Female", kRose, kInk, 28, 36);

    GameObject& age = Panel(root, "objTuoi", {40, 360, 460, 250}, kCard, 28);
    age.SetActive(false);  // only the gender question shows when the scene opens
    Text& textTuoi =
        Label(age, "textTuoi", {20, 34, 420, 50}, "How old are you?", 30, kInk, Text::Align::Center, true);
    // Three buttons of 132 with gaps of 10 fill the 460 wide card evenly: 22 to 154, 164 to 296
    // and 306 to 438, which leaves 22 on the right as well.
    auto under15 = MakeButton(age, "bt15", {22, 130, 132, 72}, "under 15", kMint, kInk, 24, 36);
    auto teen = MakeButton(age, "bt15_18", {164, 130, 132, 72}, "15 – 18", kLilac, kInk, 24, 36);
    auto over18 = MakeButton(age, "bt18", {306, 130, 132, 72}, "over 18", kSky, kInk, 24, 36);

    GameObject& loading = root.CreateChild("Loading");
    loading.rect.SetFixed(0, 800, 540, 80);
    // Positions are relative to the Loading object. The dots stand 35 apart and the middle one is
    // centred: 261 + 9 = 270, half of 540.
    Panel(loading, "Dot1", {226, 0, 18, 18}, kRoseDeep, 9);
    Panel(loading, "Dot2", {261, 0, 18, 18}, kSkyDeep, 9);
    Panel(loading, "Dot3", {296, 0, 18, 18}, kRoseDeep, 9);
    Text& textLoading =
        Label(loading, "textLoading", {0, 30, 540, 40}, "Loading 0%", 26, kInkSoft, Text::Align::Center);

    // Wired last, when all the widgets exist. The five choice buttons get no listener here;
    // MainMenu receives them only as Refs.
    auto& menu = scene.CreateObject("MainMenu").AddComponent<MainMenu>();
    menu.objGioiTinh = Ref<GameObject>(gender);
    menu.objTuoi = Ref<GameObject>(age);
    menu.btNam = Ref<Button>(male.button);
    menu.btNu = Ref<Button>(female.button);
    menu.bt15 = Ref<Button>(under15.button);
    menu.bt15_18 = Ref<Button>(teen.button);
    menu.bt18 = Ref<Button>(over18.button);
    menu.textTuoi = Ref<Text>(textTuoi);
    menu.textGioiTinh = Ref<Text>(textGioiTinh);
    menu.textMale = Ref<Text>(male.label);
    menu.textFemale = Ref<Text>(female.label);
    menu.textLoading = Ref<Text>(textLoading);
    menu.Loading = Ref<GameObject>(loading);
}

// ---- play scene ----------------------------------------------------------------------------------

struct PlayParts {
    // Null until BuildStage runs. The pointers in this struct are borrowed from the scene and are
    // never deleted through it.
    GameObject* root = nullptr;
    GameObject* stage = nullptr;  // the character's area
    // Set in the first step but after BuildStage returns, so BuildStage itself must not use it.
    MenuGamePlay* menu = nullptr;
    ChatWindowExampleMobileWeb* chat = nullptr;
    // Set by BuildTranslator and read by the step after it, which passes it to the speech front.
    LanguageTranslatorDemo* translator = nullptr;
    // The shop buttons, and above them every shop panel: an open panel covers all of them.
    GameObject* shopButtons = nullptr;
    GameObject* shopPanels = nullptr;
};

// One row describes one shop: the heading of its panel, the object name and caption of its button,
// and two member pointers that say which MenuGamePlay fields receive the panel and the button.
// This lets a single BuildShop serve every row.
struct Shop {
    const char* title;
    const char* button;
    const char* label;
    Ref<GameObject> MenuGamePlay::*panel;
    Ref<Button> MenuGamePlay::*shopButton;
};

// The row number is cast to TypeItem in BuildShop, so the rows must stay in the order of that
// enum; a row moved alone would show its title over another type's items. If kTypeItemCount grows
// without a new row, the extra entry is zero-filled and BuildShop would go through null member
// pointers.
const Shop kShops[kTypeItemCount] = {
    {"Hair", "btHairShop", "Hair", &MenuGamePlay::panelHairShop, &MenuGamePlay::btHairShop},
    {"Eyes", "btEyeShop", "Eyes", &MenuGamePlay::panelEyeShop, &MenuGamePlay::btEyeShop},
    {"Tops", "btTopShop", "Top", &MenuGamePlay::panelTopShop, &MenuGamePlay::btTopShop},
    {"Bottoms", "btBottonShop", "Bottom", &MenuGamePlay::panelBottonShop, &MenuGamePlay::btBottonShop},
    {"Underwear", "btUnderwaerShop", "Under", &MenuGamePlay::panelUnderwearShop,
     &MenuGamePlay::btUnderwaerShop},
    {"Socks", "btSocksShop", "Socks", &MenuGamePlay::panelSocksShop, &MenuGamePlay::btSocksShop},
    {"Shoes", "btShoesShop", "Shoes", &MenuGamePlay::panelShoesShop, &MenuGamePlay::btShoesShop},
    {"Backgrounds", "btBGShop", "Scene", &MenuGamePlay::panelBGShop, &MenuGamePlay::btBGShop},
};
// Read with the same index as kShops, so a change of order there has to be made here too.
const char* kPanelNames[kTypeItemCount] = {"panelHairShop",   "panelEyeShop",       "panelTopShop",
                                           "panelBottonShop", "panelUnderwearShop", "panelSocksShop",
                                           "panelShoesShop",  "panelBGShop"};

// Makes the canvas that the other steps build on. The stage takes the top 600 units, and the chat
// card starts just below it at 604.
void BuildStage(PlayParts& p, Scene& scene) {
    p.root = &CanvasRoot(scene, "Canvas");
    Panel(*p.root, "Background", {0, 0, 540, 960}, Color::Rgb(0xFCEFF4));
    p.stage = &p.root->CreateChild("Stage");
    p.stage->rect.SetFixed(0, 0, 540, 600);
    BuildCharacter(*p.stage);
}

// Needs both p.root and p.menu: the last lines give the menu the list, the bubble template and the
// scroll view.
void BuildChatLog(PlayParts& p) {
    GameObject& card = Panel(*p.root, "ChatCard", {10, 604, 520, 254}, kCard, 22);
    GameObject& view = card.CreateChild("Scroll View");
    // An inset of 6 on each side leaves 508 by 242 of the 520 by 254 card.
    view.rect.SetStretch(6, 6, 6, 6);
    auto& scroll = view.AddComponent<ScrollView>();
    GameObject& content = view.CreateChild("Content");
    // The anchors span the full width but meet on one horizontal edge, and the offsets are zero,
    // so the width follows the view while the height is not tied to it.
    content.rect.anchorMin = {0, 0};
    content.rect.anchorMax = {1, 0};
    content.rect.offsetMin = {0, 0};
    content.rect.offsetMax = {0, 0};
    auto& layout = content.AddComponent<VerticalLayout>();
    layout.spacing = 8;
    scroll.content = Ref<GameObject>(content);

    GameObject& templates = p.root->CreateChild("Templates");
    templates.SetActive(false);  // templates never show themselves
    GameObject& bubble = templates.CreateChild("TextChat");
    auto& text = bubble.AddComponent<Text>();
    text.fontSize = 22;
    text.fitHeight = true;
    text.padding = 12;
    text.cornerRadius = 16;
    auto& le = bubble.AddComponent<LayoutElement>();
    le.maxWidthFraction = 0.82f;
    auto& chat = bubble.AddComponent<TextChat>();
    // Two pairs of dark text on a light bubble, blue for the user and pink for the bot; change a
    // text colour together with its bubble to keep it readable.
    chat.colorUser = Color::Rgb(0x1F3B57);
    chat.colorBot = Color::Rgb(0x4A2440);
    chat.bubbleUser = Color::Rgb(0xCFE6F7);
    chat.bubbleBot = Color::Rgb(0xFAD3E2);

    p.menu->contentChatUI = Ref<GameObject>(content);
    p.menu->prefabText = Ref<GameObject>(bubble);
    p.menu->scrollRect = Ref<ScrollView>(scroll);
}

void BuildInput(PlayParts& p, Scene& scene) {
    Text& output = Label(*p.root, "robotOutput", {18, 862, 504, 26}, "", 17, kInkSoft);
    output.wrap = false;
    GameObject& field = Panel(*p.root, "InputField", {10, 892, 412, 58}, Color::Rgb(0xFFFFFF), 29);
    field.GetComponent<Image>()->borderColor = Color::Rgb(0xE9B9CB);
    field.GetComponent<Image>()->borderWidth = 2;
    auto& input = field.AddComponent<InputField>();
    input.placeholder = "Say something to Oru…";
    input.characterLimit = 1000;
    auto send = MakeButton(*p.root, "SendButton", {430, 892, 100, 58}, "Send", kRoseDeep,
                           Color::Rgb(0xFFFFFF), 24, 29);

    p.chat = &scene.CreateObject("ChatWindow").AddComponent<ChatWindowExampleMobileWeb>();
    p.chat->inputField = Ref<InputField>(input);
    p.chat->robotOutput = Ref<Text>(output);
    p.chat->menu = Ref<MenuGamePlay>(p.menu);
    // The listeners copy this Ref instead of using `p`: PlayParts is held only by the build steps,
    // while the listeners stay with the widgets.
    Ref<ChatWindowExampleMobileWeb> chat(p.chat);
    send.button->onClick.AddListener([chat] { chat->SendQuestionToRobot(); });
    // Submitting the field does the same as pressing the button. The submitted string is ignored,
    // as the chat component has its own Ref to the field.
    input.onSubmit.AddListener([chat](const std::string&) { chat->SendQuestionToRobot(); });
}

void BuildShop(PlayParts& p, int index) {
    const Shop& shop = kShops[index];
    // The first shop step makes both layers, one right after the other. With each panel placed
    // beside its button instead, the buttons of later shops would lie above the veil of an earlier
    // one.
    if (!p.shopButtons) {
        p.shopButtons = &Stretch(*p.root, "ShopButtons");
        p.shopPanels = &Stretch(*p.root, "ShopPanels");
    }
    // A step of 64 leaves 8 between buttons 56 high. Index 0 sits at 70 and index 7 at 518, ending
    // at 574, still inside the 600 high stage.
    const float y = 70.0f + static_cast<float>(index) * 64.0f;
    auto button = MakeButton(*p.shopButtons, shop.button, {458, y, 72, 56}, shop.label, kCard, kInk, 17, 16);
    button.image->borderColor = Color::Rgb(0xE9B9CB);
    button.image->borderWidth = 2;
    // Writes the menu field named by the row; row 0, for example, sets btHairShop.
    p.menu->*shop.shopButton = Ref<Button>(button.button);

    // An open shop is modal: a veil over the whole screen takes the pointer, so no other shop (nor
    // anything else) can be pressed until this one closes, and one panel shows at a time.
    GameObject& panel =
        Panel(*p.shopPanels, kPanelNames[index], {0, 0, 540, 960}, Color{kInk.r, kInk.g, kInk.b, 0.18f});
    panel.SetActive(false);
    // The card ends at 14 + 434 = 448, left of the button column at 458, so the buttons stay
    // visible under the veil.
    GameObject& card = Panel(panel, "Card", {14, 64, 434, 530}, Color::Rgb(0xFFFFFF, 0.97f), 26);
    card.GetComponent<Image>()->borderColor = Color::Rgb(0xE9B9CB);
    card.GetComponent<Image>()->borderWidth = 2;
    Label(card, "Title", {24, 18, 320, 44}, shop.title, 30, kInk, Text::Align::Left, true);
    auto close = MakeButton(card, "Close", {372, 14, 48, 48}, "×", kRose, kInk, 30, 24);
    Ref<GameObject> panelRef(panel);
    Ref<MenuGamePlay> menu(p.menu);
    close.button->onClick.AddListener([menu, panelRef] { menu->HideObj(*panelRef); });
    GameObject& items = card.CreateChild("Items");
    // The top inset of 76 clears the title and the close button, which both end at 62.
    items.rect.SetStretch(16, 76, 16, 16);
    p.menu->*shop.panel = Ref<GameObject>(panel);
    BuildShopItems(items, static_cast<TypeItem>(index));
}

// Runs after the shop steps, so the banner lies above an open shop's veil. It starts hidden, and
// the menu gets the Ref through which it can be shown.
void BuildBanner(PlayParts& p) {
    GameObject& banner = Panel(*p.root, "checkConnect", {0, 0, 540, 54}, kWarning);
    Label(banner, "Text", {16, 0, 508, 54}, "!  No connection — check your network", 22, Color::Rgb(0xFFFFFF),
          Text::Align::Center, true)
        .centerVertically = true;
    banner.SetActive(false);
    p.menu->checkConnect = Ref<GameObject>(banner);
}

// The second translation front. The start menu whose labels it can translate lives in the start scene,
// which is gone once this scene runs, so `mainMenu` stays unset here.
void BuildTranslator(PlayParts& p, Scene& scene) {
    Text& respon = Label(*p.root, "responText", {14, 8, 430, 26}, "", 17, kInkSoft);
    respon.wrap = false;
    p.translator = &scene.CreateObject("LanguageTranslatorDemo").AddComponent<LanguageTranslatorDemo>();
    p.translator->responText = Ref<Text>(respon);
    p.translator->menuPlay = Ref<MenuGamePlay>(p.menu);
}

void BuildPlayScene(SceneBuild& build) {
    // The steps run after this function has returned, so each holds a copy of the shared pointer;
    // a local PlayParts would be gone by then. Capturing `scene` by reference is different: it is
    // itself a reference, so the lambdas refer to the Scene object, which has to outlive the
    // steps.
    auto parts = std::make_shared<PlayParts>();
    Scene& scene = build.scene();
    // Each step is one frame of the background load, so the loading label moves with real work.
    build.AddStep([parts, &scene] {
        BuildStage(*parts, scene);
        parts->menu = &scene.CreateObject("Menu").AddComponent<MenuGamePlay>();
    });
    build.AddStep([parts] { BuildChatLog(*parts); });
    build.AddStep([parts, &scene] { BuildInput(*parts, scene); });
    // `i` is captured by value, since the loop variable no longer exists when the step runs.
    for (int i = 0; i < kTypeItemCount; ++i) build.AddStep([parts, i] { BuildShop(*parts, i); });
    build.AddStep([parts] { BuildBanner(*parts); });
    build.AddStep([parts, &scene] { BuildTranslator(*parts, scene); });
    // The members of `parts` are read when the step runs, not when it is queued, as they are still
    // null at that point.
    build.AddStep([parts, &scene] { BuildSpeechFront(scene, *parts->root, parts->translator); });
}

}  // namespace

// The one entry point for all the scenes; the three helpers add the debug, voice and periphery
// ones. Scenes are opened by name, so each name must be distinct.
void RegisterScenes(Engine& engine) {
    engine.RegisterScene(std::string(kStartScene), BuildStartScene);
    engine.RegisterScene(std::string(MyConstant::namePlayScene), BuildPlayScene);
    RegisterDebugScenes(engine);
    RegisterVoiceScene(engine);
    RegisterPeripheryScenes(engine);
}

}  // namespace oru::game
