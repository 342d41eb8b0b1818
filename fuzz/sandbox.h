// The starter board on a temporary drive C:, which is put back as it was before each input.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vlm {
struct Board;
struct Databases;
}  // namespace vlm

namespace vlm::fuzz {

// Port 1, on a clock that never really waits. ANNA is a member, whose password is SECRET like the sysop's.
class Sandbox {
public:
    // `records` adds to the starter board's, in the form of board/README.md.
    explicit Sandbox(const std::string& records = {});
    ~Sandbox();

    Board& board();
    // Open at first, and closed by Keep and Restore.
    Databases& databases();
    // From the sysop: a message with that text or, with a file name, a file with that content.
    void Post(const std::string& target, const std::string& subject, std::string_view content,
              const std::string& fileName = {});

    // Makes the drive as it is now the one that Restore gives.
    void Keep();
    void Restore();

private:
    class Started;
    std::unique_ptr<Started> started_;
};

void PutFile(std::string_view path, std::string_view bytes);
std::string GetFile(std::string_view path);
// The full paths of the files that match.
std::vector<std::string> FilesOf(const std::string& mask);

// One input stands for several files, with a separator between them. Files for which it has nothing stay as they are.
std::string JoinFiles(const std::vector<std::string>& paths);
void SpreadOverFiles(std::string_view input, const std::vector<std::string>& paths);

}  // namespace vlm::fuzz
