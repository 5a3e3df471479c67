// The greeting import at scene start (greeting CSV -> greeting store -> greeting lines), and a CSV demo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/store/chatbot_ai_word.h"
#include "platform/engine/component.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/widgets.h"

namespace oru::game {

class CSVParsing : public Behaviour {
  public:
    // Demo only (scene data; may stay unset when the scene shows no demo).
    std::optional<TextResource> csvFile;
    Ref<InputField> rollNoInputField;
    Ref<InputField> nameInputField;
    Ref<Text> contentArea;

    // What the last import read, in file order; new lists at each import.
    std::vector<std::string> listTitle;
    std::vector<std::string> listContent;
    std::vector<ChatbotAIWord> chatbotAIWords;

    // Runs the import unless the preferences hold "keyTuoi".
    void Start() override;

    // Demo: appends a line made of the two input fields to Assets/StudentData.csv in the persistent data
    // folder (the "Assets" folder must exist), empties the fields and the content area, then readData.
    void addData();

    // Relative to the working directory: present when the game runs from its build tree, absent when
    // installed.
    static constexpr std::string_view kGreetingCsvPath = "Assets/Resources/Chatbot.csv";

  private:
    friend struct CSVParsingTestAccess;

    // The import: reads the greeting CSV, builds the rows and hands them to GameManager. Throws when the
    // file cannot be read or a line has no comma; nothing is stored then.
    void readtext();
    // Demo: shows csvFile in contentArea, each field followed by a tab, each line by a line feed.
    void readData();
    static std::string getPath();
    static std::string GetiPhoneDocumentsPath();

    char lineSeperater = '\n';
    char fieldSeperator = ',';
    std::int32_t id = 0;
};

}  // namespace oru::game
