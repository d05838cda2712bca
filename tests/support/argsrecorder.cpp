// A small real program for the update tests: writes the arguments it was started with, one per
// line, to "<its own file name>.args" beside itself, and ends. Run as "renewer" it stands in for
// the self-updater; run as the client it shows that the client was started, and how.

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
    const std::string path = std::string(argv[0]) + ".args";
    std::FILE* out = std::fopen((path + ".part").c_str(), "w");
    if (!out)
        return 1;
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return std::rename((path + ".part").c_str(), path.c_str()) == 0 ? 0 : 1;
}
