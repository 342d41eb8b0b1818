#pragma once

#include <array>

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

enum class ModemKind : Byte { Hayes, None };

enum class RingDetection : Byte { Indicator, RingResult, Off };

// The texts by which the modem reports its results.
struct ModemResultTexts {
    PString<20> connect;
    PString<20> noCarrier;
    PString<20> error;
    PString<20> noDialTone;
    PString<20> busy;
    PString<20> noAnswer;
    PString<20> voice;
    PString<20> ring;
    PString<20> ok;
};

// The modem's commands, without "AT".
struct ModemCommandTexts {
    PString<10> setRegister;
    PString<10> readRegister;
    PString<10> pulseDial;
    PString<10> verbalResults;
    PString<10> resultSet;
    PString<10> reset;
    PString<10> toneDial;
    PString<10> volume;
    PString<10> carrierMode;
    PString<10> dtrMode;
    PString<10> escape;
    PString<10> answer;
    PString<10> repeat;
    PString<10> transmitter;
    PString<10> dial;
    PString<10> echo;
    PString<10> duplex;
    PString<10> hook;
    PString<10> speaker;
    PString<10> online;
    PString<10> quiet;
};

// A CONNECT text that is no call for the box, such as a fax: an external program takes the line.
struct SpecialResult {
    PString<40> text;
    Le32 portSpeed;
    Le32 memory;
    PString<80> command;  // "%S" stands for the text
    Flag active;
    Flag releaseInterrupt;
    Flag suspendPort;
};

// The speeds that a CONNECT text stands for.
struct ConnectString {
    PString<40> text;
    Le32 portSpeed;
    Le32 connectSpeed;
    Flag accepted;
};

// A port's modem: record 1 of MODEM.<nn>.
struct ModemProfileRec {
    static constexpr DbFileId kFile = DbFileId::Modem;
    static const FieldTable& Fields();

    PString<40> name;
    ModemKind kind{};
    RingDetection ringWhileWaiting{};  // the box, between callers
    RingDetection ringBeforeDial{};    // the mailer
    Flag autoAnswer;
    Byte reserved1{};
    Flag toneDial;
    Byte reserved2{};
    Flag lockedSpeed;  // the port keeps its speed whatever the modem connects at
    Le32 autoAnswerRings;
    Le32 hangUpSeconds;
    Le32 longWaitSeconds;  // for the result of dialling and answering
    Le32 commandPauseMs;
    Le32 shortWaitSeconds;  // for the result of any other command
    Le32 connectDelaySeconds;
    Reserved<4> reserved3{};
    std::array<PString<60>, 3> initStrings;
    PString<11> dialPrefix;
    char speedTerminator{};  // ends the speed in a CONNECT line
    PString<10> reliableMarker;
    std::array<PString<60>, 10> setupStrings;  // the second set, sent when the sysop asks for it
    ModemResultTexts results;
    ModemCommandTexts commands;
    Reserved<4120> reserved4{};
    std::array<SpecialResult, 10> specialResults;
    std::array<ConnectString, 30> connectStrings;
};
VLM_LAYOUT(ModemProfileRec, 8264, VLM_AT(69, connectDelaySeconds), VLM_AT(260, dialPrefix), VLM_AT(894, results),
           VLM_AT(1083, commands), VLM_AT(5434, specialResults), VLM_AT(6764, connectStrings));

}  // namespace vlm
