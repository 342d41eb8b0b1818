// A statement is a small function whose parameters say what it reads from the script:
//
//     table.Add(7130, "LEFT", [](const std::string& text, std::int16_t count) { return Str_Left(text, count); });
//
// The arguments are read in order, and the function is called only when all of them are sound. Scripts
// reach a statement by its code; the word beside it is the name that the starter board's IDENT.DEF gives
// that code (the sysop may give it others), so that a reader of the table knows which statement it is.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "session/script/expression.h"
#include "session/script/script_file.h"

namespace vlm {

// An INTEGER argument that is cut into a range.
template <std::int32_t Low, std::int32_t High>
struct Cut {
    std::int32_t value;
    operator std::int32_t() const { return value; }
};

// A bare word as an argument.
struct ScriptWord {
    std::string text;
};

// Tells how a parameter of type T is read. For a mutable reference it gives a pointer, which may be
// null after it has reported an error; such a parameter takes nothing from the script.
template <typename T>
struct ScriptArg;

template <typename T>
struct ScriptArg<const T&> : ScriptArg<T> {};

template <>
struct ScriptArg<std::string> {
    static std::string Read(ScriptFile& run) { return Script_ArgString(run); }
};

template <>
struct ScriptArg<char> {
    static char Read(ScriptFile& run) { return Script_ArgChar(run); }
};

template <>
struct ScriptArg<bool> {
    static bool Read(ScriptFile& run) { return Script_ArgBool(run); }
};

// A number that does not fit its type is an error.
template <std::integral T>
struct ScriptArg<T> {
    static T Read(ScriptFile& run) {
        const std::int32_t number = Script_ArgInt(run);
        Script_CheckRange(run, number, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        return static_cast<T>(number);
    }
};

template <std::int32_t Low, std::int32_t High>
struct ScriptArg<Cut<Low, High>> {
    static Cut<Low, High> Read(ScriptFile& run) { return {Script_ArgIntRange(run, Low, High)}; }
};

template <>
struct ScriptArg<ScriptWord> {
    static ScriptWord Read(ScriptFile& run) { return {Script_ArgWord(run)}; }
};

template <std::derived_from<ScriptFile> Run>
struct ScriptArg<Run&> {
    static Run* Read(Run& run) { return &run; }
};

// The statements that a run of type Run knows, by their codes.
template <typename Run>
class StatementTable {
    using AnyFunction = void (*)();

public:
    // Statements of one signature share their `readAndCall`.
    struct Statement {
        std::string_view word;
        ScriptType result;
        ScriptValue (*readAndCall)(Run&, AnyFunction);
        AnyFunction function;

        ScriptValue Call(Run& run) const { return readAndCall(run, function); }
    };

    // `function` is a function or a lambda without captures.
    template <typename Function>
    void Add(StatementCode code, std::string_view word, Function function) {
        Insert(code, word, +function);
    }

    const Statement* Find(StatementCode code) const {
        const auto found = statements_.find(code);
        return found == statements_.end() ? nullptr : &found->second;
    }

private:
    template <typename Result>
    static constexpr ScriptType kTypeOf = std::is_void_v<Result>         ? ScriptType::None
                                          : std::is_same_v<Result, bool> ? ScriptType::Bool
                                          : std::is_integral_v<Result>   ? ScriptType::Integer
                                                                         : ScriptType::String;

    template <typename Result, typename... Parameters>
    void Insert(StatementCode code, std::string_view word, Result (*function)(Parameters...)) {
        statements_[code] = {word, kTypeOf<Result>, &ReadAndCall<Result, Parameters...>,
                             reinterpret_cast<AnyFunction>(function)};
    }

    template <typename Result, typename... Parameters>
    static ScriptValue ReadAndCall(Run& run, AnyFunction erased) {
        // Braces evaluate from left to right.
        std::tuple<decltype(ScriptArg<Parameters>::Read(run))...> arguments{ScriptArg<Parameters>::Read(run)...};
        if (run.Aborted()) return {};

        const auto call = [erased](auto&... read) {
            return reinterpret_cast<Result (*)(Parameters...)>(erased)(Pass<Parameters>(read)...);
        };
        if constexpr (std::is_void_v<Result>) {
            std::apply(call, arguments);
            return {};
        } else if constexpr (kTypeOf<Result> == ScriptType::Integer) {
            return ScriptValue(Script_CheckedInt(run, static_cast<std::int64_t>(std::apply(call, arguments))));
        } else {
            return ScriptValue(std::apply(call, arguments));
        }
    }

    template <typename Parameter, typename Read>
    static Parameter Pass(Read& read) {
        if constexpr (std::is_pointer_v<Read>) {
            return *read;
        } else {
            return std::move(read);
        }
    }

    std::unordered_map<StatementCode, Statement> statements_;
};

// The statements that need nothing of the box, and their groups.
const StatementTable<ScriptFile>& Script_LanguageStatements();
void Script_AddControlStatements(StatementTable<ScriptFile>& table);
void Script_AddTextStatements(StatementTable<ScriptFile>& table);

}  // namespace vlm
