// Stands in for the program file in the update tests: records, beside itself, that it
// was started and which release it is (the text after its last line break).
#include <unistd.h>
#include <climits>
#include <fstream>
#include <iterator>
#include <string>

int main() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return 1;
    const std::string self(buf, static_cast<size_t>(n));
    std::ifstream in(self, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto nl = all.rfind('\n');
    const std::string release = nl == std::string::npos ? std::string() : all.substr(nl + 1);
    std::ofstream(self.substr(0, self.rfind('/')) + "/started.txt") << release;
    return 0;
}
