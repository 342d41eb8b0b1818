/*
 * Turns a choice of areas into either a key range or a list of names, and walks it one area per
 * call. First restarts the walk and Next continues it from a copy of the last area, so the
 * database's own position doesn't matter between steps.
 */
#include "maint/area_selector.h"

#include "foundation/io/text_file.h"
#include "foundation/records/area_db.h"
#include "foundation/records/name_pattern.h"
#include "foundation/util/collections.h"
#include "foundation/util/strings.h"

namespace vlm {

AreaSelector::AreaSelector(AreaDb& areas, const AreaChoice& choice) : areas_(areas) { Setup(choice); }

void AreaSelector::Setup(const AreaChoice& choice) {
    const auto addLine = [this](const std::string& line) {
        if (!line.empty() && !line.starts_with('#') && !line.starts_with(';')) names_.push_back(Str_Upper(line));
    };
    // The order of these branches sets the precedence. A list that yields no names selects
    // nothing; it doesn't fall through to all areas.
    if (choice.names != nullptr) {
        for (const std::string& name : *choice.names) addLine(name);
    } else if (!choice.listFile.empty()) {
        TextReader file = OpenTextFile(choice.listFile);
        while (const auto line = file.ReadLine()) addLine(Str_Trim(*line));
    } else if (!choice.last.empty()) {
        range_ = {Str_Upper(choice.first), Str_Upper(choice.last)};
    } else if (!choice.first.empty()) {
        names_.push_back(Str_Upper(choice.first));
    } else {
        range_ = {"", "*"};
    }
}

std::optional<AreaRec> AreaSelector::First(int key) {
    key_ = key;
    nameIndex_ = 0;
    current_.reset();
    return Next();
}

std::optional<AreaRec> AreaSelector::Next() {
    // Selected anew at each step, since other users of the database may have changed the key.
    areas_.KeyNum_Set(key_);
    return range_ ? StepInRange(*range_) : StepInNames();
}

std::optional<AreaRec> AreaSelector::StepInRange(const Range& range) {
    // Goes on from the key text, which still works if the current area has been deleted.
    const auto area = current_ ? areas_.Rec_After(areas_.KeyText(*current_, key_))
                               : areas_.Rec_Search(Str_CutTrailingStar(range.from));
    if (!area) return std::nullopt;
    const std::string key = areas_.KeyText(*area, key_);
    // With an end of "/FIL*", "/FILES/RA" sorts after "/FIL" but matches the mask and stays in;
    // "/LOCAL" ends the walk.
    if (key > Str_CutTrailingStar(range.to) && !Str_MatchMask(range.to, key)) return std::nullopt;
    return current_ = area;
}

std::optional<AreaRec> AreaSelector::StepInNames() {
    // The index stays on a name that has matched, so the next step asks for its further matches.
    // Only a miss moves on.
    for (; nameIndex_ < names_.size(); ++nameIndex_) {
        current_ = Match(names_[nameIndex_]);
        if (current_) break;
    }
    return current_;
}

std::optional<AreaRec> AreaSelector::Match(const std::string& name) {
    if (Str_EndsWithStar(name)) return Pattern_Find(areas_, key_, name, current_);
    // A plain name gives its area once; with a current area set, it is used up.
    return current_ ? std::nullopt : areas_.ReadByKey(name);
}

}  // namespace vlm
