// What the file bases share: a description in place of a text, a file for every entry, and their expiry rule.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "areas/area_base.h"

namespace vlm {

class FileAreaBase : public AreaBase {
public:
    bool IsExpired(std::int32_t keepFrom, std::int32_t privateLockedDays) override;
    bool CopyFrom(const CopyRequest& request) override;
    std::string UserAddress(const UserRec& user, std::string_view target) override;
    void SetSubject(std::string_view text, bool restart = true) override;
    // The description's own lines one by one, each cut at blanks into pieces of at most `width` characters.
    std::string GetSubject(bool stored, int width, bool restart) override;
    // On one line.
    std::string GetWholeSubject() override;
    ContentType GetContentType() override { return ContentType::Binary; }
    void OpenText() override;

protected:
    static constexpr std::size_t kLongestDescription = 1023;
    // Between a description's own lines.
    static constexpr std::string_view kLineEnds = "\r\n";

    using AreaBase::AreaBase;

    void LoadDescription(std::string_view text);
    // For InitNew.
    void StartFileEntry();
    // Copies fullName_ into the area and runs `writeEntry`. After a failure the copy is gone again.
    [[nodiscard]] bool StoreWithFile(const std::function<bool()>& writeEntry);

    // May hold line ends between its own lines.
    std::string description_;
    // Where the entry's file lies; for a new entry, where it comes from.
    std::string fullName_;

private:
    std::size_t descriptionPosition_ = 0;
};

}  // namespace vlm
