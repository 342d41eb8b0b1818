// A started engine on an empty drive, and ways to look at its files.
#pragma once

#include <string>
#include <vector>

#include "foundation/isam/engine.h"
#include "foundation/isam/format.h"
#include "platform/machine_fixture.h"

namespace vlm {

class IsamFixture : public platform::MachineTest {
protected:
    IsamFixture() { EXPECT_TRUE(Isam_Init(IsamLockMode::Dos, kIsamMinPageBuffers)); }
    ~IsamFixture() override { Isam_Exit(); }

    // Texts that sort as their numbers do.
    static std::string Key(int number) {
        const std::string digits = std::to_string(number);
        return std::string(5 - digits.size(), '0') + digits;
    }

    template <Stored T>
    static T Peek(std::string_view path, std::size_t offset = 0) {
        T value;
        GetFile(path).copy(BytesOf(value).data(), sizeof value, offset);
        return value;
    }

    template <Stored T>
    static void Poke(std::string_view path, std::int64_t offset, const T& value) {
        auto file = platform::File::Open(path, platform::OpenMode::ReadWrite);
        ASSERT_EQ(file->WriteAt(offset, BytesOf(value)), platform::DosError::None);
    }
};

}  // namespace vlm
