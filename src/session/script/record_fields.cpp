// The "%" variables: which record a field number belongs to, and what fits into the field.
#include <cstdint>
#include <span>

#include "foundation/log/log.h"
#include "foundation/records/defaults.h"
#include "foundation/records/field_table.h"
#include "foundation/util/flags.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "session/script/box_script.h"
#include "session/script/errors.h"
#include "session/script/system_values.h"
#include "session/script/variables.h"
#include "session/session.h"

namespace vlm {
namespace {

constexpr int kUserColors = 3085;
constexpr int kNewUserColors = 5044;

// What a number without a field reads as, and whether it may be set.
enum class UnknownField { Error, Empty };

struct RecordPlace {
    const FieldTable* table = nullptr;  // null: the run has not made this buffer
    std::span<char> bytes;
    UnknownField unknown = UnknownField::Error;
    bool readOnly = false;
};

template <typename Rec>
RecordPlace PlaceOf(Rec& record, UnknownField unknown = UnknownField::Error) {
    return {&Rec::Fields(), BytesOf(record), unknown};
}

template <typename Rec>
RecordPlace BufferPlace(std::optional<Rec>& buffer) {
    return buffer ? PlaceOf(*buffer) : RecordPlace{};
}

template <typename Rec>
RecordPlace ReadOnlyPlace(std::optional<Rec>& buffer) {
    RecordPlace place = BufferPlace(buffer);
    place.unknown = UnknownField::Empty;
    place.readOnly = true;
    return place;
}

// Nothing for a number that belongs to no record.
std::optional<RecordPlace> FindRecord(BoxScript& run, int number) {
    switch (number / 1000) {
        case 1:
            return BufferPlace(run.systemBuffer);
        case 2:
            return BufferPlace(run.areaBuffer);
        case 3:
            return BufferPlace(run.userBuffer);
        case 4:
            return PlaceOf(run.session.board().portData, UnknownField::Empty);
        case 5:
            return PlaceOf(run.session.board().globData, UnknownField::Empty);
        case 22:
            return PlaceOf(run.session.area());
        case 23:
            return PlaceOf(run.session.user());
        default:
            break;
    }
    if (number / 100 == 60) return ReadOnlyPlace(run.doorBuffer);
    if (number / 100 == 61) return ReadOnlyPlace(run.cdRomBuffer);
    return std::nullopt;
}

int NumberInRecord(const ScriptField& field) { return field.number % kSessionFieldShift; }

bool IsIndexed(const Field& field) { return field.count > 1 && field.scriptNumbers.size() == 1; }

// Null when the record has no such field, or after an error.
const Field* FindField(BoxScript& run, const RecordPlace& place, const ScriptField& wanted) {
    const Field* field = place.table ? place.table->FindScriptNumber(NumberInRecord(wanted)) : nullptr;
    if (!place.table) {
        Script_FileError(run, script_error::kNotAvailable);
    } else if (!field && place.unknown == UnknownField::Error) {
        Script_FileError(run, script_error::kUnknownVariable, wanted.name);
    } else if (field && wanted.index > (IsIndexed(*field) ? field->count : UINT16_MAX)) {
        Script_FileError(run, script_error::kBadIndex, wanted.name);
    }
    return run.Aborted() ? nullptr : field;
}

bool CheckFits(BoxScript& run, const Field& field, std::string_view text) {
    const std::string value = IsIndexed(field) ? Str_AfterColon(text) : std::string(text);
    const bool isNarrow = field.size < sizeof(std::int32_t);
    if (!isNarrow || (field.kind != FieldKind::Number && field.kind != FieldKind::Mask)) return true;
    const std::int64_t number =
        field.kind == FieldKind::Mask ? std::int64_t{Flags_FromText(value)} : Str_TextToLong(value);
    return Script_CheckRange(run, number, 0, field.size == 1 ? UINT8_MAX : UINT16_MAX);
}

// A text of colours may be short: the rest comes from the box's defaults or, for those, is cleared.
void ResetColorBlock(BoxScript& run, int number) {
    NewUserBlock& defaults = run.session.board().globData.newUser;
    if (number == kUserColors) run.userBuffer.value().display = defaults;
    if (number == kSessionFieldShift + kUserColors) run.session.user().display = defaults;
    if (number == kNewUserColors) defaults = InitNewUserBlock();
}

}  // namespace

std::optional<ScriptValue> BoxScript::ReadField(const ScriptField& field) {
    const std::optional<RecordPlace> place = FindRecord(*this, field.number);
    if (!place) {
        std::optional<ScriptValue> value = Script_GetSystemValue(*this, field.number);
        return value ? value : ScriptFile::ReadField(field);
    }
    const Field* described = FindField(*this, *place, field);
    if (Aborted()) return std::nullopt;
    const std::string text = place->table->ScriptGet(place->bytes, NumberInRecord(field), field.index).value_or("");
    return described && described->ScriptHoldsText() ? ScriptValue(text) : Script_ValueOfFieldText(text);
}

void BoxScript::WriteField(const ScriptField& field, std::string_view text) {
    const std::optional<RecordPlace> place = FindRecord(*this, field.number);
    if (!place && Script_SetSystemValue(*this, field.number, text)) return;
    if (!place || place->readOnly) return ScriptFile::WriteField(field, text);

    const Field* described = FindField(*this, *place, field);
    if (!described || !CheckFits(*this, *described, text)) return;
    ResetColorBlock(*this, field.number);
    place->table->ScriptSet(place->bytes, NumberInRecord(field), text, field.index);
    if (place->table == &GlobDataRec::Fields()) Log_UpdateLevel(session.board());
}

}  // namespace vlm
