// The start menu's questions, its loading routine and the activation gate.
#include "game/screens/main_menu.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "game/core/my_constant.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace oru::game {

// Asks the start menu's two questions while the play scene loads in the background, then lets the
// scene take over. Start launches LoadScene and wires the buttons; allowSceneActivation holds the
// loaded scene back. loadAble records that the scene is ready and finishQuestion that the answers
// are in; whichever comes second opens the gate, through LoadScenePlay or through LoadScene's
// loop. FormatFloat shortens the progress figure for the label and the log.
std::string MainMenu::FormatFloat(float value) {
    const std::string full = fmt::format("{:.7g}", value);
    if (!std::isfinite(value)) return full;
    // The fewest digits that come within one step of a float of the value: single-precision
    // arithmetic is off by that much (0.9 * 0.75 * 100 lands one step below 67.5), and the label
    // should not show it as "67.49999".
    const float magnitude = std::fabs(value);
    // Measured on the magnitude, so a negative value gets the same step as its positive twin. Near
    // 67.5 the step is about 0.0000076, so "67" is refused and "67.5" accepted.
    const float step = std::nextafter(magnitude, std::numeric_limits<float>::infinity()) - magnitude;
    const bool fullHasExponent = full.find('e') != std::string::npos;
    for (int digits = 1; digits < 7; ++digits) {
        std::string shorter = fmt::format("{:.{}g}", value, digits);
        // Keeps plain notation when the full form has it: 100 gives "1e+02" at one and two digits,
        // both skipped, then "100" at three.
        if (!fullHasExponent && shorter.find('e') != std::string::npos) continue;
        float back = 0;
        const auto [end, ec] = std::from_chars(shorter.data(), shorter.data() + shorter.size(), back);
        if (ec == std::errc() && std::fabs(back - value) <= step) return shorter;
    }
    return full;
}

void MainMenu::Start() {
    StartRoutine(LoadScene());
    bt15->onClick.AddListener([this] { ClickBt15(); });
    bt18->onClick.AddListener([this] { ClickBt18(); });
    bt15_18->onClick.AddListener([this] { ClickBt15_18(); });
    btNam->onClick.AddListener([this] { ClickBtNam(); });
    btNu->onClick.AddListener([this] { ClickBtNu(); });
    // The test is for the key's presence, not its value, because a stored 0 is a valid answer too.
    if (Engine::Current().Prefs().HasKey(MyConstant::keyGioiTinh)) {
        objGioiTinh->SetActive(false);
        Loading->SetActive(true);
        finishQuestion = true;
        LoadScenePlay();
    } else {
        objGioiTinh->SetActive(true);
        Loading->SetActive(false);
    }
}

Routine MainMenu::LoadScene() {
    co_await NextFrame{};
    asyncOperation = Engine::Current().LoadSceneAsync(MyConstant::namePlayScene);
    // Must be set before the first wait in the loop, or the scene could replace the menu while a
    // question is still open.
    asyncOperation->allowSceneActivation = false;
    Log::Info("Pro :" + FormatFloat(asyncOperation->progress()));
    while (!asyncOperation->isDone()) {
        if (asyncOperation->failed()) {
            // The play scene could not be built: say so instead of waiting forever.
            Log::Error("The play scene could not be loaded");
            if (textLoading) textLoading->SetText("Oru could not start. Please restart the game.");
            co_return;
        }
        textLoading->SetText("Loading " + FormatFloat(asyncOperation->progress() * 100.0f) + "%");
        if (asyncOperation->progress() >= 0.9f) {
            loadAble = true;
            // Covers answers given before the load reached 0.9, when LoadScenePlay found loadAble
            // false and did nothing.
            if (finishQuestion) asyncOperation->allowSceneActivation = true;
        }
        co_await NextFrame{};
    }
}

void MainMenu::LoadScenePlay() {
    // loadAble becomes true only after LoadScene has stored asyncOperation, so this test also
    // guards the pointer during the first frame.
    if (loadAble) asyncOperation->allowSceneActivation = true;
}

void MainMenu::ClickBtNam() {
    // Stored before the age question appears, so a later start that finds the key skips both
    // questions.
    Engine::Current().Prefs().SetInt(MyConstant::keyGioiTinh, 0);
    objGioiTinh->SetActive(false);
    objTuoi->SetActive(true);
}

void MainMenu::ClickBtNu() {
    Engine::Current().Prefs().SetInt(MyConstant::keyGioiTinh, 1);
    objGioiTinh->SetActive(false);
    objTuoi->SetActive(true);
}

// Shared end of the three age buttons: the chosen range is not stored, it just completes the
// questions.
void MainMenu::AnswerAge() {
    Loading->SetActive(true);
    finishQuestion = true;
    LoadScenePlay();
}

void MainMenu::ClickBt15() {
    AnswerAge();
}
void MainMenu::ClickBt18() {
    AnswerAge();
}
void MainMenu::ClickBt15_18() {
    AnswerAge();
}

}  // namespace oru::game
