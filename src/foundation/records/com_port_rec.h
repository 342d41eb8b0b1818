#pragma once

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

enum class PortKind : Byte { Int14, Uart, Fossil, Digi, None, Capi };

enum class Parity : Byte { None, Odd, Even, Mark, Space };

// One serial port's settings: record 1 of COMPORT.<nn>.
struct ComPortRec {
    static constexpr DbFileId kFile = DbFileId::ComPort;
    static const FieldTable& Fields();

    Le32 speed;
    Le32 baseAddress;  // 0: the standard address of this COM number, as for the next two
    Le32 irq;
    Le32 interruptVector;
    Le32 fifoTrigger;  // 0: the FIFO of a 16550A stays off
    Le32 inputSize;
    Le32 outputSize;
    PortKind kind{};
    Byte comNumber{};  // 1..8
    Parity parity{};
    Byte stopBits{};
    Byte dataBits{};
    Flag xonXoff;
    Flag rtsCts;
    Flag dtrDsr;  // DTR/DSR together with RTS/CTS; counts only without rtsCts
};
VLM_LAYOUT(ComPortRec, 36, VLM_AT(28, kind));

}  // namespace vlm
