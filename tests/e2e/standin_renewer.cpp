// A stand-in for renewer in the client's update tests: writes the arguments it was started with,
// one per line, to "renewer.args" beside itself, and ends.

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
    std::string path = argv[0];
    const std::size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/renewer.args";
    std::FILE* out = std::fopen((path + ".part").c_str(), "w");
    if (!out)
        return 1;
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return std::rename((path + ".part").c_str(), path.c_str()) == 0 ? 0 : 1;
}
