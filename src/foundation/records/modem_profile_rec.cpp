#include "foundation/records/modem_profile_rec.h"

#include "foundation/records/field_table.h"

namespace vlm {

const FieldTable& ModemProfileRec::Fields() {
    using Rec = ModemProfileRec;
    const std::initializer_list<FieldChoice> ringDetections{{0, "Indicator"}, {1, "Result"}, {2, "Off"}};
    static const FieldTable table{
        {"Modem",
         {
             VLM_FIELD(name, "Name"),
             VLM_FIELD(kind, "Kind").Choices({{0, "Hayes"}, {1, "None"}}),
             VLM_FIELD(ringWhileWaiting, "Rings while waiting").Choices(ringDetections),
             VLM_FIELD(ringBeforeDial, "Rings before dialling").Choices(ringDetections),
             VLM_FIELD(autoAnswer, "Answers by itself"),
             VLM_FIELD(autoAnswerRings, "After rings").Range(0, 255),
             VLM_FIELD(toneDial, "Tone dialling"),
             VLM_FIELD(dialPrefix, "Dial prefix"),
             VLM_FIELD(lockedSpeed, "Locked port speed"),
             VLM_FIELD(speedTerminator, "End of the CONNECT speed"),
             VLM_FIELD(reliableMarker, "Mark of a reliable link"),
         }},
        {"Timing",
         {
             VLM_FIELD(commandPauseMs, "Pause before commands (ms)").Range(0, 14000),
             VLM_FIELD(shortWaitSeconds, "Wait for results (s)").Range(0, 3600),
             VLM_FIELD(longWaitSeconds, "Wait for a connection (s)").Range(0, 3600),
             VLM_FIELD(connectDelaySeconds, "Pause after CONNECT (s)").Range(0, 60),
             VLM_FIELD(hangUpSeconds, "Time to hang up (s)").Range(0, 60),
         }},
        {"Initialisation",
         {
             VLM_FIELD(initStrings, "Before each call"),
             VLM_FIELD(setupStrings, "On request"),
         }},
        {"Results",
         {
             VLM_FIELD(results.connect, "Connect"),
             VLM_FIELD(results.noCarrier, "No carrier"),
             VLM_FIELD(results.error, "Error"),
             VLM_FIELD(results.noDialTone, "No dial tone"),
             VLM_FIELD(results.busy, "Busy"),
             VLM_FIELD(results.noAnswer, "No answer"),
             VLM_FIELD(results.voice, "Voice"),
             VLM_FIELD(results.ring, "Ring"),
             VLM_FIELD(results.ok, "OK"),
         }},
        {"Commands",
         {
             VLM_FIELD(commands.answer, "Answer"),
             VLM_FIELD(commands.repeat, "Repeat"),
             VLM_FIELD(commands.transmitter, "Transmitter"),
             VLM_FIELD(commands.dial, "Dial"),
             VLM_FIELD(commands.echo, "Echo"),
             VLM_FIELD(commands.duplex, "Duplex"),
             VLM_FIELD(commands.hook, "Hook"),
             VLM_FIELD(commands.speaker, "Speaker"),
             VLM_FIELD(commands.online, "Go online"),
             VLM_FIELD(commands.quiet, "Quiet"),
             VLM_FIELD(commands.setRegister, "Set a register"),
             VLM_FIELD(commands.readRegister, "Read a register"),
             VLM_FIELD(commands.pulseDial, "Pulse dialling"),
             VLM_FIELD(commands.verbalResults, "Verbal results"),
             VLM_FIELD(commands.resultSet, "Result set"),
             VLM_FIELD(commands.reset, "Reset"),
             VLM_FIELD(commands.toneDial, "Tone dialling"),
             VLM_FIELD(commands.volume, "Volume"),
             VLM_FIELD(commands.carrierMode, "Carrier mode"),
             VLM_FIELD(commands.dtrMode, "DTR mode"),
             VLM_FIELD(commands.escape, "Escape sequence"),
         }},
        {"Connect strings",
         {
             VLM_FIELD_EACH(connectStrings, text, "Text"),
             VLM_FIELD_EACH(connectStrings, portSpeed, "Port speed"),
             VLM_FIELD_EACH(connectStrings, connectSpeed, "Connect speed"),
             VLM_FIELD_EACH(connectStrings, accepted, "Accepted"),
         }},
        {"Special results",
         {
             VLM_FIELD_EACH(specialResults, text, "Text"),
             VLM_FIELD_EACH(specialResults, active, "Active"),
             VLM_FIELD_EACH(specialResults, command, "Command").As(FieldKind::Path),
             VLM_FIELD_EACH(specialResults, portSpeed, "Port speed"),
             VLM_FIELD_EACH(specialResults, memory, "Memory"),
             VLM_FIELD_EACH(specialResults, suspendPort, "Gets the line"),
             VLM_FIELD_EACH(specialResults, releaseInterrupt, "Release the interrupt"),
         }},
    };
    return table;
}

}  // namespace vlm
