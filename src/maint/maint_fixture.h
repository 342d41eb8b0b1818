// The starter board, on which a test runs the utility's jobs by their options.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "areas/factory.h"
#include "areas/posting.h"
#include "foundation/io/dos_files.h"
#include "foundation/util/strings.h"
#include "install/board_fixture.h"
#include "maint/jobs.h"
#include "maint/options.h"

namespace vlm {

// Each test creates entries with AddFile, runs jobs with Run and then looks at the areas, the
// files or `shown`.
class MaintTest : public BoardTest {
protected:
    using Texts = std::vector<std::string>;

    // The status hook collects its text in `shown`, while the echo is discarded.
    explicit MaintTest(std::string records = {}) : BoardTest(std::move(records)) {
        Log_SetHooks({[this](std::string_view text) { shown += text; }, Log_Discard});
    }

    // Takes the options as one line, split into words, and clears `shown` first, so that it holds
    // the output of the last run only.
    void Run(const std::string& commandLine) {
        shown.clear();
        Util_RunJobs(databases, Util_ReadOptions(Str_Words(commandLine)));
    }

    AreaBasePtr Open(std::string_view target) { return Base_OpenByName(databases, target, OpenMode::Single); }

    // Leaves the new entry current.
    AreaBasePtr AddFile(const std::string& area, const std::string& name, const std::string& description = "A file",
                        int size = 10, int downloads = 0) {
        // The file consists of exactly `size` characters, which gives the entry a known size.
        PutFile("C:\\SOURCE.BIN", std::string(size, 'x'));
        EXPECT_TRUE(Post_SendToList(databases, {"SYSOP", area, description, true, name, "C:\\SOURCE.BIN"}));
        AreaBasePtr base = Open(area);
        // The new entry is the last one, so its number equals the count.
        EXPECT_TRUE(base->Seek(base->Count()));
        // A fixed time makes the dates in lists predictable.
        Dos_SetFileTime(base->GetFullFileName(), clock.kStart);
        base->SetDownloads(downloads);
        EXPECT_TRUE(base->RewriteHeader());
        return base;
    }

    Texts Subjects(std::string_view target) {
        Texts subjects;
        const AreaBasePtr base = Open(target);
        for (bool found = base->Seek(1); found; found = base->Next()) subjects.push_back(base->GetWholeSubject());
        return subjects;
    }

    // CRLF becomes LF before the split, so no line keeps a carriage return.
    static Texts Lines(std::string_view fileName) {
        return Str_Split(Str_ReplaceAll(GetFile(fileName), "\r\n", "\n"), '\n');
    }

    std::string shown;
};

}  // namespace vlm
