/*
 * Saves the open windows, the colors and the input history to one file and restores them from it.
 * The file holds a signature, then a kind byte and a record for each window, a None byte as the
 * end mark, one color record, and history lines up to the end. Saving turns windows into records
 * with Describe; loading checks the whole file with Decode before Reopen builds windows from it.
 * Both directions share the record types below, so their layout is the file format.
 */
#include "setup/desktop_file.h"

#include <algorithm>

#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/lang/lang.h"
#include "setup/forms/list_window.h"
#include "setup/help.h"
#include "setup/helpers.h"
#include "setup/ui/application.h"
#include "setup/ui/dialogs.h"
#include "setup/ui/text_editor.h"

namespace vlm {
namespace {

using namespace ui;

constexpr TextId kNotOpenedText{36224};
constexpr TextId kDamagedText{36227};
constexpr TextId kForeignFileText{36230};
constexpr TextId kNotSavedText{36233};

// The trailing 0x1A is the DOS end-of-text character, at which the TYPE command stops. It is part
// of the signature that loading compares.
constexpr std::string_view kSignature = "VLMSetup-Desktop File\x1A";
constexpr std::string_view kExtension = "DSK";

// These values are stored in the file. None ends the list of windows, and Decode takes Help as the
// highest valid kind, so a new kind must go after it and move that limit.
enum class WindowKind : Byte { None, List, Editor, Clipboard, Help };

struct WindowRec {
    Byte x = 0;
    Byte y = 0;
    Byte width = 0;
    Byte height = 0;
    LeU16 number;
    LeU16 subject;      // the database, or the help context
    PString<255> name;  // the selected key, or the file
};

// `length` is the size of the palette in bytes. Decode refuses the file if it differs from the
// size of this program's palette.
struct ColorsRec {
    Byte length = sizeof(Palette::colors);
    decltype(Palette::colors) palette{};
    Byte group = 0;
    Byte item = 0;
};

// One for each line, up to the end of the file.
struct HistoryRec {
    Byte list = 0;
    PString<255> line;
};

// Kind and record are written one after the other and not as one block, since the end mark is a
// kind without a record.
struct SavedWindow {
    WindowKind kind = WindowKind::None;
    WindowRec record;
};

struct SavedDesktop {
    std::vector<SavedWindow> windows;
    Preferences preferences;
};

// Copies the place and number of any window, then what is needed to open it again. A window that
// is neither a list nor an editor has to be a HelpWindow; with any other type the cast to a
// reference throws std::bad_cast.
SavedWindow Describe(const Window& window) {
    const Rect area = window.bounds();
    SavedWindow saved{.record = {Byte(area.x), Byte(area.y), Byte(area.width), Byte(area.height),
                                 static_cast<std::uint16_t>(window.number())}};
    if (const auto* list = dynamic_cast<const ListWindow*>(&window)) {
        saved.kind = WindowKind::List;
        saved.record.subject = static_cast<std::uint16_t>(list->storeId());
        saved.record.name = list->SelectedKey();
    } else if (const auto* editor = dynamic_cast<const EditorWindow*>(&window)) {
        saved.kind = editor->isClipboard() ? WindowKind::Clipboard : WindowKind::Editor;
        saved.record.name = editor->path();
    } else {
        saved.kind = WindowKind::Help;
        saved.record.subject = static_cast<std::uint16_t>(dynamic_cast<const HelpWindow&>(window).context());
    }
    return saved;
}

// Decode has already limited the kind and the store number, so the cast to StoreId stays in range
// and the default branch is left with Help. The result may be null, and Desktop_Load then leaves
// that window out.
std::unique_ptr<Window> Reopen(Application& app, Board& board, const SavedWindow& saved) {
    const WindowRec& record = saved.record;
    switch (saved.kind) {
        case WindowKind::List:
            return ListWindow::Open(app, board, static_cast<StoreId>(record.subject.get()), app.DesktopArea(),
                                    record.name);
        case WindowKind::Editor:
            return EditorWindow::Open(app, record.name.str());
        case WindowKind::Clipboard:
            return EditorWindow::OnClipboard(app);
        default:
            return HelpWindow::Open(app, record.subject);
    }
}

// Takes a value from the front of `bytes` and moves past it. If too few bytes are left, both the
// view and the value stay as they were.
template <Stored T>
bool Take(std::string_view& bytes, T& value) {
    if (bytes.size() < sizeof value) return false;
    value = Record_As<T>(bytes);
    bytes.remove_prefix(sizeof value);
    return true;
}

// Returns nothing unless every byte fits the format. If the end mark is missing, the loop runs
// until no bytes remain, and reading the colors then fails.
std::optional<SavedDesktop> Decode(std::string_view bytes) {
    SavedDesktop desktop;
    for (SavedWindow window; Take(bytes, window.kind) && window.kind != WindowKind::None;) {
        if (window.kind > WindowKind::Help || !Take(bytes, window.record)) return std::nullopt;
        // The highest store is XferTotals, number 6, so a subject of 7 makes the file invalid.
        if (window.kind == WindowKind::List && window.record.subject > static_cast<int>(kLastStore))
            return std::nullopt;
        desktop.windows.push_back(window);
    }
    ColorsRec colors;
    if (!Take(bytes, colors) || colors.length != sizeof colors.palette) return std::nullopt;
    desktop.preferences = {{colors.palette}, colors.group, colors.item};
    // Lines of one list keep their order. A rest too short for a full entry stays in `bytes`, and
    // the next line then rejects the file.
    for (HistoryRec entry; Take(bytes, entry);) desktop.preferences.history[entry.list].push_back(entry.line.str());
    return bytes.empty() ? std::optional(desktop) : std::nullopt;
}

}  // namespace

bool Desktop_IsSaved() { return Dos_FileExists(ProgramFile(kExtension)); }

// Windows are written from last to first, and Desktop_Load walks the decoded list backwards again.
// With A, B, C in app.windows() the file holds C, B, A, and loading inserts A, B, C.
void Desktop_Save(Application& app) {
    std::string bytes(kSignature);
    std::for_each(app.windows().rbegin(), app.windows().rend(), [&](const auto& window) {
        const SavedWindow saved = Describe(*window);
        bytes += Record_Bytes(saved.kind) + Record_Bytes(saved.record);
    });
    const Preferences& preferences = app.preferences();
    bytes += Record_Bytes(WindowKind::None);
    bytes += Record_Bytes(ColorsRec{.palette = preferences.palette.colors,
                                    .group = Byte(preferences.colorGroup),
                                    .item = Byte(preferences.colorItem)});
    // The list number is repeated with each line, so a list without lines leaves nothing in the
    // file.
    for (const auto& [list, lines] : preferences.history) {
        for (const std::string& line : lines) bytes += Record_Bytes(HistoryRec{Byte(list), line});
    }
    if (!WriteProgramFile(kExtension, bytes)) ShowError(app, Lang_SysText(kNotSavedText));
}

// All checks, and the question whether the open windows can close, come before RemoveAll. A file
// that is absent, foreign or damaged therefore leaves the desktop and the preferences untouched.
void Desktop_Load(Application& app, Board& board) {
    const auto bytes = Desktop_IsSaved() ? Dos_ReadWholeFile(ProgramFile(kExtension)) : std::nullopt;
    if (!bytes) return ShowError(app, Lang_SysText(kNotOpenedText));
    if (!bytes->starts_with(kSignature)) return ShowError(app, Lang_SysText(kForeignFileText));
    const auto desktop = Decode(std::string_view(*bytes).substr(kSignature.size()));
    if (!desktop) return ShowError(app, Lang_SysText(kDamagedText));
    if (!app.AllCanClose()) return;

    app.RemoveAll();
    app.preferences() = desktop->preferences;
    std::for_each(desktop->windows.rbegin(), desktop->windows.rend(), [&](const SavedWindow& saved) {
        auto window = Reopen(app, board, saved);
        // A window that cannot be opened again is skipped, and the others still come back.
        if (!window) return;
        window->SetNumber(saved.record.number);
        window->SetBounds({saved.record.x, saved.record.y, saved.record.width, saved.record.height});
        app.Insert(std::move(window));
    });
}

}  // namespace vlm
