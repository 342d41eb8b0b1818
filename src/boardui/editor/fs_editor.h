// The built-in full-screen editor for one text file.
#pragma once

#include <string>
#include <string_view>

#include "boardui/editor/edit_buffer.h"
#include "boardui/editor/text_window.h"
#include "comm/terminal/keys.h"
#include "foundation/lang/text_id.h"

namespace vlm {

class Terminal;

class FsEditor {
public:
    // Loads the file, if it exists. The editor takes `rows` rows of the screen.
    FsEditor(Terminal& terminal, std::string_view path, int rows);

    // Until the text is saved. When the caller quits or is lost, the file is deleted.
    void Run();

private:
    struct Status {
        bool inserting = true;
        int blockBegin = 0;
        int blockEnd = 0;
        int line = 0;
    };

    int bottomRow() const;
    int windowRow() const { return text_.line() - topLine_ + 1; }

    KeyCode ReadEditorKey();
    void HandleKey(KeyCode key);
    void HandleBlockKey();
    void RunBlockCommand(char command);
    void FillView();
    void Page(int lines);
    void Report(bool done, TextId failure);
    bool Ask(TextId question);
    void SaveAndEnd();

    void Redraw();
    void Refresh();
    void ShowStatus();
    void ShowHelpLine();
    void ShowMessage(std::string_view text);

    Terminal& terminal_;
    std::string path_;
    int rows_;
    EditBuffer text_;
    TextWindow window_;
    Status shownStatus_;
    int topLine_ = 1;
    int blockWindowRow_ = 1;  // where the block's first line stood when it was marked
    bool helpShown_ = false;
    bool messageShown_ = false;
    bool saved_ = false;
    bool done_ = false;
};

}  // namespace vlm
