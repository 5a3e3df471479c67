// The start menu: gender and age questions while the play scene loads in the background.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/widgets.h"

namespace oru::game {

class MainMenu : public Behaviour {
  public:
    Ref<GameObject> objGioiTinh;
    Ref<GameObject> objTuoi;
    Ref<Button> btNam;
    Ref<Button> btNu;
    Ref<Button> bt18, bt15_18, bt15;
    Ref<Text> textTuoi;
    Ref<Text> textGioiTinh;
    Ref<Text> textFemale;
    Ref<Text> textMale;
    Ref<Text> textLoading;
    Ref<GameObject> Loading;

    void Start() override;

    // The default text form of a single-precision number: general format, up to seven significant digits,
    // and no more digits than it takes to tell the value from its float neighbours' noise.
    static std::string FormatFloat(float value);

    // For tests and the window's status line.
    bool finished() const { return finishQuestion; }
    const std::shared_ptr<SceneLoad>& load() const { return asyncOperation; }

  private:
    Routine LoadScene();
    void LoadScenePlay();
    void ClickBtNam();
    void ClickBtNu();
    void ClickBt15();
    void ClickBt18();
    void ClickBt15_18();
    void AnswerAge();

    bool finishQuestion = false;
    bool loadAble = false;
    std::shared_ptr<SceneLoad> asyncOperation;
};

}  // namespace oru::game
