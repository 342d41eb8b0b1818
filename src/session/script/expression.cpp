#include "session/script/expression.h"

#include <algorithm>
#include <charconv>
#include <compare>
#include <utility>

#include "foundation/util/strings.h"
#include "session/script/errors.h"
#include "session/script/variables.h"

namespace vlm {
namespace {

using Token = ScriptToken;

// Every operator of an expression is one level.
constexpr int kMaxExpressionDepth = 250;

TextId MismatchOf(ScriptType wanted) {
    if (wanted == ScriptType::Bool) return script_error::kBoolMismatch;
    return wanted == ScriptType::Integer ? script_error::kIntegerMismatch : script_error::kStringMismatch;
}

TextId ArgumentErrorOf(ScriptType wanted) {
    if (wanted == ScriptType::Bool) return script_error::kBoolArgument;
    return wanted == ScriptType::Integer ? script_error::kIntegerArgument : script_error::kStringArgument;
}

// An empty expression is the empty value of any type.
ScriptValue Require(ScriptFile& run, ScriptValue value, ScriptType wanted, TextId mismatch) {
    if (value.type() == wanted) return value;
    if (value.type() != ScriptType::None) Script_FileError(run, mismatch);
    return ScriptValue::Empty(wanted);
}

bool Holds(Token relation, std::strong_ordering order) {
    switch (relation) {
        case Token::Equal:
            return std::is_eq(order);
        case Token::NotEqual:
            return std::is_neq(order);
        case Token::Less:
            return std::is_lt(order);
        case Token::LessEqual:
            return std::is_lteq(order);
        case Token::Greater:
            return std::is_gt(order);
        default:
            return std::is_gteq(order);
    }
}

// One level of an expression: the whole argument, a group, or a right operand.
class Evaluation {
public:
    // A "," ends all levels of an argument, so they share `commaSeen`.
    Evaluation(ScriptFile& run, ScriptType wanted, bool& commaSeen, bool topLevel)
        : run_(run), wanted_(wanted), commaSeen_(commaSeen), topLevel_(topLevel) {}

    ScriptValue Run() {
        if (++run_.expressionDepth > kMaxExpressionDepth) Fail(script_error::kNestedTooDeeply);
        while (!done_ && !commaSeen_ && !run_.Aborted()) Step(Script_NextToken(run_));
        --run_.expressionDepth;
        return std::move(value_);
    }

private:
    void Step(const ScannedToken& token) {
        switch (token.kind) {
            case Token::Number:
                return Number(token.text);
            case Token::String:
                return Text(token.text);
            case Token::Bool:
                return Take(ScriptValue(token.text == "TRUE"));
            case Token::Hash:
                return Character();
            case Token::Dollar:
            case Token::Percent:
                return Variable(token.kind);
            case Token::Name:
                return Name(token.text);
            case Token::Not:
                return Negate();
            case Token::And:
            case Token::Or:
                return Combine(token.kind);
            case Token::Plus:
                return Add();
            case Token::Minus:
            case Token::Star:
            case Token::Slash:
                return Calculate(token.kind);
            case Token::Equal:
            case Token::NotEqual:
            case Token::Less:
            case Token::LessEqual:
            case Token::Greater:
            case Token::GreaterEqual:
                return Compare(token.kind);
            case Token::LeftParen:
                return OpenGroup();
            case Token::RightParen:
                return CloseGroup();
            case Token::Comma:
                commaSeen_ = true;
                return;
            default:
                return PutBackAndEnd();
        }
    }

    void Fail(TextId text, std::string_view parameter = {}) { Script_FileError(run_, text, parameter); }

    void PutBackAndEnd() {
        run_.Restore();
        done_ = true;
    }

    ScriptValue Nested(ScriptType wanted) { return Evaluation(run_, wanted, commaSeen_, false).Run(); }
    ScriptValue Operand(ScriptType type) { return Require(run_, Nested(type), type, MismatchOf(type)); }

    void Number(std::string_view digits) {
        if (wanted_ == ScriptType::String) return Fail(script_error::kStringMismatch);
        const std::optional<std::int32_t> number = Script_ParseDigits(digits);
        if (!number) return Fail(script_error::kOverflow);
        value_ = ScriptValue(*number);
    }

    void Text(std::string_view text) {
        if (wanted_ == ScriptType::Integer) return Fail(script_error::kIntegerMismatch);
        value_ = ScriptValue(text);
    }

    void Character() {
        const auto character = static_cast<char>(std::clamp(Operand(ScriptType::Integer).integer(), 0, 255));
        Text({&character, 1});
    }

    // Where a BOOL is wanted any type will do, as the left side of a comparison.
    void Take(ScriptValue value) {
        const ScriptType type = value.type();
        if (type == ScriptType::Bool && wanted_ != ScriptType::Bool) return Fail(script_error::kBoolMismatch);
        if (type == ScriptType::String && wanted_ == ScriptType::Integer) return Fail(script_error::kStringMismatch);
        const bool asText = type == ScriptType::Integer && wanted_ == ScriptType::String;
        value_ = asText ? ScriptValue(value.ToText()) : std::move(value);
    }

    void Variable(Token sign) {
        if (std::optional<ScriptValue> value = Script_GetVar(run_, Script_ReadVarName(run_, sign))) {
            Take(std::move(*value));
        }
    }

    void Name(const std::string& name) {
        const ScriptType type = Script_IdentType(run_, name);
        if (type == ScriptType::None) {
            if (!Script_IdentKnown(run_, name)) Fail(script_error::kUnknownName, name);
            return PutBackAndEnd();
        }
        Take(Script_DoStatement(run_, name, type));
        // The last argument of a function written without brackets has taken our ",".
        if (run_.lastToken() == Token::Comma && !hadGroup_) run_.Restore();
    }

    void Negate() {
        if (value_.type() != ScriptType::None) return Fail(script_error::kBoolMismatch);
        value_ = ScriptValue(!Operand(ScriptType::Bool).boolean());
    }

    void Combine(Token operation) {
        if (value_.type() != ScriptType::Bool) return Fail(script_error::kBoolMismatch);
        const bool right = Operand(ScriptType::Bool).boolean();
        value_ = ScriptValue(operation == Token::And ? value_.boolean() && right : value_.boolean() || right);
    }

    void Add() {
        if (value_.type() == ScriptType::Bool) return Fail(script_error::kStringMismatch);
        if (value_.type() != ScriptType::String) return Calculate(Token::Plus);
        value_ = ScriptValue(std::string(value_.text()).append(Operand(ScriptType::String).text()));
    }

    // A sign counts from 0.
    void Calculate(Token operation) {
        const bool isSign =
            value_.type() == ScriptType::None && (operation == Token::Plus || operation == Token::Minus);
        if (value_.type() != ScriptType::Integer && !isSign) return Fail(script_error::kIntegerMismatch);

        const std::int64_t left = value_.integer();
        const std::int64_t right = Operand(ScriptType::Integer).integer();
        if (operation == Token::Slash && right == 0) return Fail(script_error::kDivisionByZero);
        const std::int64_t result = operation == Token::Plus    ? left + right
                                    : operation == Token::Minus ? left - right
                                    : operation == Token::Star  ? left * right
                                                                : left / right;
        value_ = ScriptValue(Script_CheckedInt(run_, result));
    }

    void Compare(Token relation) {
        if (value_.type() == ScriptType::None) return Fail(script_error::kNothingToCompare);
        value_ = ScriptValue(Holds(relation, value_ <=> Operand(value_.type())));
    }

    void OpenGroup() {
        hadGroup_ = true;
        ++openGroups_;
        value_ = Nested(wanted_);
    }

    void CloseGroup() {
        if (openGroups_ > 0) {
            --openGroups_;
            done_ = !topLevel_ && openGroups_ == 0;
        } else if (topLevel_ && !hadGroup_) {
            done_ = true;
        } else {
            PutBackAndEnd();
        }
    }

    ScriptFile& run_;
    const ScriptType wanted_;
    bool& commaSeen_;
    const bool topLevel_;
    ScriptValue value_;
    int openGroups_ = 0;
    bool hadGroup_ = false;
    bool done_ = false;
};

// A ")" closes the statement's own list, so what follows it belongs to the caller. A ":" on a later
// line begins a label.
void SkipPunctuationAfterWord(ScriptFile& run) {
    for (;;) {
        const std::size_t from = run.position();
        const Token kind = Script_NextToken(run).kind;
        if (kind == Token::RightParen) return;
        const bool sameLine = run.text().substr(from, run.position() - from).find('\n') == std::string_view::npos;
        if (kind != Token::Comma && !(kind == Token::Colon && sameLine)) return run.Restore();
    }
}

}  // namespace

ScriptValue Script_EvalExpr(ScriptFile& run, ScriptType wanted) {
    bool commaSeen = false;
    return Require(run, Evaluation(run, wanted, commaSeen, true).Run(), wanted, ArgumentErrorOf(wanted));
}

std::string Script_ArgString(ScriptFile& run) { return std::string(Script_EvalExpr(run, ScriptType::String).text()); }

bool Script_ArgBool(ScriptFile& run) { return Script_EvalExpr(run, ScriptType::Bool).boolean(); }

std::int32_t Script_ArgInt(ScriptFile& run) { return Script_EvalExpr(run, ScriptType::Integer).integer(); }

std::int32_t Script_ArgIntRange(ScriptFile& run, std::int32_t low, std::int32_t high) {
    return std::clamp(Script_ArgInt(run), low, high);
}

char Script_ArgChar(ScriptFile& run) {
    const std::string text = Script_ArgString(run);
    if (text.size() == 1) return text.front();
    Script_FileError(run, script_error::kOneCharacterExpected);
    return ' ';
}

std::string Script_ArgWord(ScriptFile& run) {
    ScannedToken token;
    do {
        token = Script_NextToken(run);
    } while (token.kind == Token::LeftParen || token.kind == Token::Comma || token.kind == Token::Colon);

    if (token.kind != Token::Name) {
        Script_FileError(run, script_error::kNameExpected);
        return {};
    }
    SkipPunctuationAfterWord(run);
    return Str_Upper(token.text);
}

bool Script_CheckRange(ScriptFile& run, std::int64_t number, std::int64_t low, std::int64_t high) {
    if (number >= low && number <= high) return true;
    Script_FileError(run, script_error::kOutOfRange, std::to_string(number));
    return false;
}

std::int32_t Script_CheckedInt(ScriptFile& run, std::int64_t number) {
    if (std::in_range<std::int32_t>(number)) return static_cast<std::int32_t>(number);
    Script_FileError(run, script_error::kOverflow);
    return 0;
}

std::optional<std::int32_t> Script_ParseDigits(std::string_view text) {
    std::int32_t number = 0;
    const char* const last = text.data() + text.size();
    const auto [end, failure] = std::from_chars(text.data(), last, number);
    if (failure != std::errc() || end != last || text.front() == '-') return std::nullopt;
    return number;
}

}  // namespace vlm
