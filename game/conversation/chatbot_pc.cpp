// The desktop bot: the interpreter's file road under the streaming-assets folder and the brain file.
#include "game/conversation/chatbot_pc.h"

#include "game/core/game_log_sink.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace oru::game {
namespace {

// Runs the desktop bot from files: the constructor loads settings and AIML, getOutput answers, and
// LoadBrain and SaveBrain move the user's predicates from and to one file. Failures while
// constructing throw, whereas brain failures are only logged, so the chat goes on without a stored
// brain.
void Check(const Status& status) {
    if (!status) throw BotLoadError(status.Message());
}

}  // namespace

ChatbotPC::ChatbotPC() {
    AimlBot = std::make_unique<aiml::Bot>();
    // Set before the user is created and the files are loaded, so warnings from those steps reach
    // the log.
    AimlBot->SetLogSink(GameLogSink(SinkLevel::Warning));
    auto user = aiml::User::Create(UserId, *AimlBot);
    if (!user) throw BotLoadError(user.Message());
    myUser = std::move(user.Value());
    Initialize();
    const AppInfo& app = Engine::Current().App();
    // Joined with the platform's separator: a backslash would name a file beside the folder.
    pathToUserSettings = (app.isEditor ? app.persistentDataPath : app.streamingAssetsPath) / kBrainFileName;
}

void ChatbotPC::Initialize() {
    // Must precede both loads, which take no path of their own.
    AimlBot->SetBaseFolder(Engine::Current().App().streamingAssetsPath);
    Check(AimlBot->LoadSettingsFromFiles());
    // Input stays closed while the AIML loads; if that throws, it is not reopened.
    AimlBot->SetAcceptingUserInput(false);
    Check(AimlBot->LoadAimlFromFiles());
    AimlBot->SetAcceptingUserInput(true);
}

std::string ChatbotPC::getOutput(const std::string& input) {
    return AimlBot->Chat(input, *myUser).output;
}

void ChatbotPC::LoadBrain() {
    const Status status = myUser->LoadPredicatesFromFile(pathToUserSettings);
    if (status) {
        Log::Info("Brain loaded");
        return;
    }
    Log::Info("Brain not loaded");
    Log::Info(status.Message());
}

void ChatbotPC::SaveBrain() {
    // getOutput has no store step, so this call is what puts newly learned predicates in the file.
    const Status status = myUser->SavePredicatesToFile(pathToUserSettings);
    if (status) {
        Log::Info("Brain saved");
        return;
    }
    Log::Info("Brain not saved");
    Log::Info(status.Message());
}

}  // namespace oru::game
