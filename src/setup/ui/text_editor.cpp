/*
 * Lets the user edit a text in a window and save it to a file. TextEditor keeps its place as byte
 * offsets: cursor_ and anchor_ bound the selection, and lines are found by searching for line
 * feeds each time. Handle passes an event to Serve, Move or Type; typing, deleting and pasting all
 * end in ReplaceSelection, which records what Undo needs. EditorWindow holds the text of a file,
 * while the clipboard's window edits the application's string directly. In memory lines end in LF,
 * and Open and Save convert from and to DOS line ends.
 */
#include "setup/ui/text_editor.h"

#include <algorithm>

#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/util/strings.h"
#include "platform/directory.h"
#include "setup/ui/application.h"
#include "setup/ui/controls.h"
#include "setup/ui/dialogs.h"

namespace vlm::ui {
namespace {

constexpr std::int32_t kLargestFile = 1 << 20;
constexpr int kEditorHelp = 101;

}  // namespace

// At 0 the expression at - 1 would wrap round and search the whole text. On the first line rfind
// gives npos, and npos + 1 is 0, the right start.
std::size_t TextEditor::LineStart(std::size_t at) const { return at == 0 ? 0 : text_.rfind('\n', at - 1) + 1; }

std::size_t TextEditor::LineEnd(std::size_t at) const { return std::min(text_.find('\n', at), text_.size()); }

int TextEditor::LineCount() const { return static_cast<int>(std::ranges::count(text_, '\n')) + 1; }

Point TextEditor::CursorPlace() const {
    // substr cuts off a cursor_ that lies past the end, as it can when Draw runs after another
    // window has shortened the text and before Handle has corrected the offset. Hence
    // before.size() below, and not cursor_.
    const std::string_view before = std::string_view(text_).substr(0, cursor_);
    return {static_cast<int>(before.size() - LineStart(before.size())),
            static_cast<int>(std::ranges::count(before, '\n'))};
}

// Turns any place into a valid offset: a line below the last becomes the last, and a column past
// the end becomes the line's end. In "ab\ncde" the place {9, 1} starts at 3, and 12 is cut to 6.
std::size_t TextEditor::OffsetOf(Point place) const {
    std::size_t start = 0;
    for (int line = 0; line < place.y && LineEnd(start) < text_.size(); ++line) start = LineEnd(start) + 1;
    return std::min(start + std::max(place.x, 0), LineEnd(start));
}

void TextEditor::Draw(const Canvas& canvas, bool focused) const {
    const auto [first, last] = std::minmax(cursor_, anchor_);
    std::size_t start = OffsetOf({0, scroll_.y});
    // start may equal the size, for an empty last line. After the last line it becomes the size
    // plus 1, which ends the loop.
    for (int y = 0; y < canvas.height() && start <= text_.size(); ++y) {
        const std::size_t end = LineEnd(start);
        std::size_t at = start + scroll_.x;
        for (int x = 0; x < canvas.width() && at < end; ++x, ++at) {
            // A tab takes one column, so that screen columns match the bytes that CursorPlace and
            // OffsetOf count.
            canvas.Put({x, y}, text_[at] == '\t' ? ' ' : text_[at],
                       canvas.Color(at >= first && at < last ? Role::Selected : Role::Text));
        }
        start = end + 1;
    }
    const Point cursor = CursorPlace();
    canvas.ScrollBar(cursor.y, LineCount() - 1);
    if (focused) canvas.SetCursor({cursor.x - scroll_.x, cursor.y - scroll_.y}, true);
}

bool TextEditor::Handle(const Event& event) {
    // The clipboard's text can be replaced from another window between two events, so both offsets
    // are brought back into range before they are used.
    cursor_ = std::min(cursor_, text_.size());
    anchor_ = std::min(anchor_, text_.size());
    if (event.kind == Event::Kind::Broadcast) return false;
    const bool used = event.kind == Event::Kind::Command ? Serve(event.command) : Move(event) || Type(event);
    ScrollToCursor();
    return used;
}

bool TextEditor::Move(const Event& event) {
    const bool sideways = event.key == key::kLeft || event.key == key::kRight || event.key == key::kHome ||
                          event.key == key::kEnd || event.key == key::kCtrlHome || event.key == key::kCtrlEnd;
    const auto step = sideways ? std::nullopt : ScrollStep(event, bounds());
    const auto target = ScrollTarget(event, bounds(), LineCount() - 1);
    if (step || target) {
        // wantedColumn_ stays as it is here. Going down from column 10 over a line of 3 characters
        // puts the cursor at 3, and on a longer line after it at 10 again.
        cursor_ = OffsetOf({wantedColumn_, step ? CursorPlace().y + *step : *target});
    } else if (sideways || event.IsMouse()) {
        if (event.IsMouse()) cursor_ = OffsetOf({scroll_.x + event.at.x, scroll_.y + event.at.y});
        if (event.key == key::kLeft && cursor_ > 0) --cursor_;
        if (event.key == key::kRight && cursor_ < text_.size()) ++cursor_;
        if (event.key == key::kHome) cursor_ = LineStart(cursor_);
        if (event.key == key::kEnd) cursor_ = LineEnd(cursor_);
        if (event.key == key::kCtrlHome) cursor_ = 0;
        if (event.key == key::kCtrlEnd) cursor_ = text_.size();
        wantedColumn_ = CursorPlace().x;
    } else {
        return false;
    }
    // The selection grows only while the anchor stays behind: with Shift, or in a drag over the
    // text. A drag that gives a scroll target takes the anchor along.
    if (!event.shift && (event.kind != Event::Kind::Drag || target)) anchor_ = cursor_;
    return true;
}

bool TextEditor::Type(const Event& event) {
    if (event.IsCharacter() || event.key == key::kTab || event.key == key::kEnter) {
        ReplaceSelection(std::string(1, event.key == key::kEnter ? '\n' : static_cast<char>(event.key)));
        return true;
    }
    if (event.key == key::Ctrl('Y')) {
        // Selects the line with its line feed, for ReplaceSelection below to delete. The last line
        // has no line feed, so min stops at the end.
        anchor_ = LineStart(cursor_);
        cursor_ = std::min(LineEnd(cursor_) + 1, text_.size());
    } else if (event.key != key::kBackspace && event.key != key::kDelete) {
        return false;
    } else if (anchor_ == cursor_) {
        // Without a selection, one character is selected first. At either end of the text the
        // offsets stay equal, and ReplaceSelection does nothing.
        if (event.key == key::kBackspace && cursor_ > 0) --anchor_;
        if (event.key == key::kDelete && cursor_ < text_.size()) ++anchor_;
    }
    ReplaceSelection({});
    return true;
}

bool TextEditor::Serve(CommandCode command) {
    if (command == cmd::kUndo) {
        Undo();
    } else if (command == cmd::kPaste) {
        // Copied, because in the clipboard's own editor clipboard_ and text_ are one string, and a
        // view would point into the text being replaced.
        ReplaceSelection(std::string(clipboard_));
    } else if (command != cmd::kCopy && command != cmd::kCut) {
        return false;
    } else if (anchor_ != cursor_) {
        // minmax returns references, so first and last are cursor_ and anchor_ themselves. The
        // text must be taken before ReplaceSelection moves them.
        const auto [first, last] = std::minmax(cursor_, anchor_);
        std::string selection = text_.substr(first, last - first);
        if (command == cmd::kCut) ReplaceSelection({});
        clipboard_ = std::move(selection);
        // In the clipboard's own editor the assignment above has replaced the whole text, so the
        // cursor may now lie past its end.
        cursor_ = anchor_ = std::min(cursor_, text_.size());
    }
    return true;
}

void TextEditor::ReplaceSelection(std::string_view with) {
    const std::size_t first = std::min(cursor_, anchor_);
    const std::size_t length = std::max(cursor_, anchor_) - first;
    if (length == 0 && with.empty()) return;
    // Replacing "abc" at 4 by "x" records {4, 1, "abc"}. The clipboard's own editor records
    // nothing: other windows assign to that string, and stored offsets would no longer fit it.
    if (&text_ != &clipboard_) changes_.push_back({first, with.size(), text_.substr(first, length)});
    text_.replace(first, length, with);
    cursor_ = anchor_ = first + with.size();
    wantedColumn_ = CursorPlace().x;
}

void TextEditor::Undo() {
    if (changes_.empty()) return;
    // Offsets hold for the text as it was right after the change, so changes can only be taken
    // back last first.
    const Change& change = changes_.back();
    text_.replace(change.at, change.insertedLength, change.removed);
    cursor_ = anchor_ = change.at + change.removed.size();
    changes_.pop_back();
}

// Moves the view no further than it must. With a width of 78 and the cursor in column 100,
// scroll_.x becomes at least 24, which shows the cursor in column 76, beside the bar. clamp needs
// a width of at least 2 and a height of at least 1.
void TextEditor::ScrollToCursor() {
    const Point cursor = CursorPlace();
    // The last column is the scroll bar's.
    scroll_.x = std::clamp(scroll_.x, cursor.x - bounds().width + 2, cursor.x);
    scroll_.y = std::clamp(scroll_.y, cursor.y - bounds().height + 1, cursor.y);
}

// The editor keeps references to the strings it is given. text_ is declared before editor_ and so
// exists by then; the window's list of views owns the editor.
EditorWindow::EditorWindow(Application& app, bool isClipboard)
    : Window(app, app.DesktopArea(), ""),
      isClipboard_(isClipboard),
      editor_(Add<TextEditor>(Inside(), isClipboard ? app.clipboard() : text_, app.clipboard())) {
    SetHelpContext(kEditorHelp);
}

std::unique_ptr<EditorWindow> EditorWindow::OnClipboard(Application& app) {
    return std::unique_ptr<EditorWindow>(new EditorWindow(app, true));
}

std::unique_ptr<EditorWindow> EditorWindow::Open(Application& app, const std::string& path) {
    std::unique_ptr<EditorWindow> window(new EditorWindow(app, false));
    window->path_ = path;
    if (path.empty() || !Dos_FileExists(path)) return window;

    // The size is checked before reading, so a huge file is never loaded. A zero byte marks a file
    // as no text.
    const auto bytes = Dos_FilesSize(path) <= kLargestFile ? Dos_ReadWholeFile(path) : std::nullopt;
    if (!bytes || bytes->find('\0') != std::string::npos) {
        ShowError(app, path + " cannot be edited: it is unreadable, too large or no text.");
        return nullptr;
    }
    // A single CR LF makes the whole file a DOS one: "a\r\nb\n" is saved with CR LF on both lines.
    // A file without line feeds counts as DOS too.
    window->dosLineEnds_ = Str_Contains(*bytes, "\r\n") || !Str_Contains(*bytes, "\n");
    window->text_ = window->savedText_ = Str_ReplaceAll(*bytes, "\r\n", "\n");
    return window;
}

std::string EditorWindow::title() const {
    if (isClipboard_) return "Clipboard";
    return path_.empty() ? "Untitled" : path_;
}

std::string EditorWindow::Footer() const {
    const Point cursor = editor_.CursorPlace();
    return std::to_string(cursor.y + 1) + ':' + std::to_string(cursor.x + 1) + (text_ != savedText_ ? " changed" : "") +
           (isClipboard_ ? "" : "  ~F2~ Save") + "  ~Esc~ Close";
}

bool EditorWindow::Handle(const Event& event) {
    // The clipboard has no file, so there the save commands go on to Window like others. Elsewhere
    // they count as used even when the user cancels.
    if (isClipboard_ || (!event.IsCommand(cmd::kSave) && !event.IsCommand(cmd::kSaveAs))) return Window::Handle(event);
    Save(event.IsCommand(cmd::kSaveAs));
    return true;
}

bool EditorWindow::Save(bool askName) {
    std::string target = path_;
    if (askName || target.empty()) {
        target = AskFileName(app(), "Save file as", "~S~ave").value_or("");
        if (target.empty()) return false;
        if (Dos_FileExists(target) && !AskYesNo(app(), target + " exists. Replace it?")) return false;
    }
    // A host script would not run with DOS line ends, and must be executable after its replacement.
    const bool isScript = text_.starts_with("#!");
    const std::string bytes = dosLineEnds_ && !isScript ? Str_ReplaceAll(text_, "\n", "\r\n") : text_;
    if (!Dos_WriteWholeFile(target, bytes) ||
        (isScript && platform::MakeExecutable(target) != platform::DosError::None)) {
        ShowError(app(), target + " cannot be written.");
        return false;
    }
    // Set only after a successful write, so that a failed "save as" leaves the window on its old
    // file and still marked as changed.
    path_ = target;
    savedText_ = text_;
    return true;
}

bool EditorWindow::CanClose() {
    // In the clipboard's window both strings stay empty, since the editor works on the
    // application's string, so it closes without a question.
    if (text_ == savedText_) return true;
    const CommandCode answer = AskYesNoCancel(app(), title() + " has been changed. Save it?");
    return answer == cmd::kNo || (answer == cmd::kYes && Save(false));
}

}  // namespace vlm::ui
