// The texts of script errors.
#pragma once

#include "foundation/lang/text_id.h"

namespace vlm::script_error {

inline constexpr auto kUnknownVariable = TextId{19000};
inline constexpr auto kLabelNotFound = TextId{19001};
inline constexpr auto kBlockEndNotFound = TextId{19002};
inline constexpr auto kSyntax = TextId{19003};
inline constexpr auto kStringMismatch = TextId{19004};
inline constexpr auto kOneCharacterExpected = TextId{19005};
inline constexpr auto kIntegerMismatch = TextId{19006};
inline constexpr auto kBoolMismatch = TextId{19007};
inline constexpr auto kNameExpected = TextId{19008};
inline constexpr auto kNothingToCompare = TextId{19009};
inline constexpr auto kStringArgument = TextId{19010};
inline constexpr auto kIntegerArgument = TextId{19011};
inline constexpr auto kBoolArgument = TextId{19012};
inline constexpr auto kReturnWithoutCall = TextId{19013};
inline constexpr auto kAssignExpected = TextId{19014};
inline constexpr auto kNotAFunction = TextId{19016};
inline constexpr auto kNotAStatement = TextId{19017};
inline constexpr auto kUntilWithoutRepeat = TextId{19018};
inline constexpr auto kEndWhileWithoutWhile = TextId{19019};
inline constexpr auto kDoExpected = TextId{19020};
inline constexpr auto kThenExpected = TextId{19021};
inline constexpr auto kToExpected = TextId{19022};
inline constexpr auto kVariableExpected = TextId{19023};
inline constexpr auto kUnknownStatement = TextId{19024};
inline constexpr auto kStatementExpected = TextId{19025};
inline constexpr auto kWindowPresent = TextId{19026};
inline constexpr auto kNoWindow = TextId{19027};
inline constexpr auto kHandleInUse = TextId{19028};
inline constexpr auto kHandleNotOpen = TextId{19029};
inline constexpr auto kUnknownKind = TextId{19031};
inline constexpr auto kTooManyIndexes = TextId{19032};
inline constexpr auto kTooManyVariables = TextId{19033};
inline constexpr auto kNoArea = TextId{19034};
inline constexpr auto kAreaOpen = TextId{19035};
inline constexpr auto kUnknownName = TextId{19036};
inline constexpr auto kUnknownFileMode = TextId{19037};
inline constexpr auto kNotAvailable = TextId{19038};
inline constexpr auto kDivisionByZero = TextId{19040};
inline constexpr auto kOverflow = TextId{19041};
inline constexpr auto kOutOfRange = TextId{19042};
inline constexpr auto kBadIndex = TextId{19043};
inline constexpr auto kNestedTooDeeply = TextId{19044};

inline constexpr auto kCharacterNotAllowed = TextId{19050};
inline constexpr auto kStrayCommentEnd = TextId{19051};
inline constexpr auto kCommentNotClosed = TextId{19052};
inline constexpr auto kStringTooLong = TextId{19053};
inline constexpr auto kStringNotClosed = TextId{19054};
inline constexpr auto kNameTooLong = TextId{19055};
inline constexpr auto kNumberTooLong = TextId{19056};

}  // namespace vlm::script_error
