// A program that the launcher lists in its grid. Whenever it runs it writes the file "<its own
// path>.ran", so a test sees that something started it.

#include <filesystem>
#include <fstream>

int main()
{
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    std::ofstream(self.string() + ".ran") << "ran\n";
    return 0;
}
