/*
 * Lets the user walk through directories and drives to pick a file name or a directory. One dialog
 * serves both: with a mask it lists files and ends on a file's path, without one it lists
 * directories only and ends on a directory. Enter fills the views for a directory, Take acts on a
 * list item or typed name, and Finish records the result. Callers read chosen() only after the
 * outcome kOk.
 */
#include "foundation/io/dos_names.h"
#include "foundation/util/strings.h"
#include "platform/directory.h"
#include "platform/drives.h"
#include "setup/helpers.h"
#include "setup/ui/application.h"
#include "setup/ui/controls.h"
#include "setup/ui/dialogs.h"

namespace vlm::ui {
namespace {

constexpr int kFileHistory = 100;
constexpr int kWidth = 56;
constexpr int kHeight = 19;
constexpr int kMaxPath = 128;
constexpr std::string_view kAllFiles = "*.*";

bool IsDirectory(const std::string& path) {
    const auto info = platform::Stat(path);
    return info && info->isDirectory();
}

// A name line over a list to walk through the directories. An empty mask lists no files.
class PathDialog : public Dialog {
public:
    // The views belong to the dialog, and the references to them are set once the base class is
    // ready to take them. Enter comes last because it fills all three.
    PathDialog(Application& app, std::string title, std::string button, std::string_view mask)
        : Dialog(app, app.Centered(kWidth, kHeight), std::move(title)),
          mask_(mask),
          name_(Add<InputLine>(Rect{8, 2, kWidth - 10, 1}, kMaxPath)),
          place_(Add<StaticText>(Rect{2, 4, kWidth - 4, 1}, "")),
          list_(Add<ListBox>(Rect{2, 5, kWidth - 4, kHeight - 8}, std::vector<std::string>{})) {
        Add<Label>(Rect{2, 2, 5, 1}, "~N~ame", *this, name_);
        name_.UseHistory(app, kFileHistory);
        list_.OnMove([this] { name_.SetText(list_.items()[list_.selected()]); });
        list_.OnChoose([this] { Take(list_.items()[list_.selected()]); });
        AddButtons({{std::move(button), [this] { Accept(); }}, Ending("Cancel", cmd::kCancel)});
        Enter(platform::CurrentDirectory());
    }

    const std::string& chosen() const { return chosen_; }

private:
    // A relative name counts from the directory on show, not from the process's current one.
    std::string Resolve(const std::string& name) const {
        const bool rooted = name.starts_with('\\') || name.starts_with('/') || Str_Contains(name, ":");
        return platform::FullPath(rooted ? name : directory_ + name);
    }

    void Enter(const std::string& directory) {
        // The trailing backslash lets names and masks simply be appended from here on.
        directory_ = Str_AddBackslash(directory);
        std::vector<std::string> items;
        if (!directory_.ends_with(":\\")) items.emplace_back("..\\");
        // Directories are searched with "*.*" whatever the mask is, so that a mask such as "*.TXT"
        // does not hide the way down.
        for (const auto& entry : platform::Find(directory_ + std::string(kAllFiles), platform::kAttrDirectory)) {
            if (entry.isDirectory()) items.push_back(entry.name + '\\');
        }
        if (!mask_.empty()) {
            for (const auto& entry : platform::Find(directory_ + mask_)) items.push_back(entry.name);
        }
        for (char drive = 'A'; drive <= 'Z'; ++drive) {
            if (drive != directory_.front() && platform::DriveRoot(drive)) items.push_back(drive + std::string(":\\"));
        }
        list_.SetItems(std::move(items));
        // A long path loses its beginning, so that the innermost directory and the mask stay
        // visible.
        place_.SetText(Str_Right(directory_ + mask_, kWidth - 4));
        name_.SetText(mask_.empty() ? directory_ : mask_);
    }

    void Take(const std::string& name) {
        const bool isMask = !mask_.empty() && name.find_first_of("*?") != std::string::npos;
        // Of a mask only the directory part is resolved: "C:\DOC\*.TXT" gives "C:\DOC\", and a
        // bare "*.TXT" gives the directory on show.
        const std::string path = Resolve(isMask ? name.substr(0, name.size() - Str_NamePart(name).size()) : name);
        if (IsDirectory(path)) {
            // Must precede Enter, which lists by mask_ and replaces the list's items, one of which
            // `name` may refer to.
            if (isMask) mask_ = Str_NamePart(name);
            Enter(path);
        } else if (!mask_.empty() && !isMask && IsDirectory(Dos_ExtractDir(path))) {
            Finish(path);
        } else {
            ShowError(app(), "There is no such directory.");
        }
    }

    void Accept() {
        const std::string name = Str_Trim(name_.text());
        // When picking a directory, the button takes the one named, while choosing it in the list
        // walks into it. An empty line resolves to the directory on show.
        if (mask_.empty() && IsDirectory(Resolve(name))) return Finish(Resolve(name));
        Take(name);
    }

    void Finish(const std::string& path) {
        chosen_ = path;
        // Set before Remember, so that the history gets the full path instead of what was typed.
        name_.SetText(path);
        name_.Remember();
        End(cmd::kOk);
    }

    std::string mask_;
    std::string directory_;
    std::string chosen_;
    InputLine& name_;
    StaticText& place_;
    ListBox& list_;
};

}  // namespace

std::optional<std::string> AskFileName(Application& app, std::string title, std::string button) {
    PathDialog dialog(app, std::move(title), std::move(button), kAllFiles);
    return dialog.Run() == cmd::kOk ? std::optional(dialog.chosen()) : std::nullopt;
}

void ChangeDirectoryDialog(Application& app) {
    // The empty mask makes the dialog pick directories.
    PathDialog dialog(app, "Change directory", "O~K~", "");
    if (dialog.Run() == cmd::kOk && platform::ChangeDirectory(dialog.chosen()) != platform::DosError::None) {
        ShowError(app, "The directory cannot be entered.");
    }
}

}  // namespace vlm::ui
