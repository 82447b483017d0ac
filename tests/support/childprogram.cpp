// A stand-in program for the process runner's tests. Modes:
//   exit N          ends with exit code N
//   lines           writes "out1" to stdout, "err1" to stderr, "out2" to stdout
//   crlf            writes "a\r\nb\nc" (mixed line ends, no final one)
//   bytes N         writes N bytes to stdout: lines of 99 "x" and a LF
//   sleep MS        sleeps, then ends with code 0
//   hang            prints its pid and sleeps forever
//   hangchild       starts a child that sleeps forever, prints the child's pid, sleeps forever
//   cwd FILE        writes its working directory into FILE
//   echo            writes back each line it reads until its input ends
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {
[[noreturn]] void SleepForever()
{
    for (;;)
        pause();
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 100;
    const std::string mode = argv[1];
    const char *value = argc > 2 ? argv[2] : "0";
    if (mode == "exit")
        return std::atoi(value);
    if (mode == "lines") {
        std::fputs("out1\n", stdout);
        std::fflush(stdout);
        std::fputs("err1\n", stderr);
        std::fflush(stderr);
        std::fputs("out2\n", stdout);
        return 0;
    }
    if (mode == "crlf") {
        std::fputs("a\r\nb\nc", stdout);
        return 0;
    }
    if (mode == "bytes") {
        const std::string line = std::string(99, 'x') + '\n';
        const int count = std::atoi(value);
        for (int written = 0; written < count; written += 100)
            std::fwrite(line.data(), 1, std::min<size_t>(100, count - written), stdout);
        return 0;
    }
    if (mode == "sleep") {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(value)));
        return 0;
    }
    if (mode == "hang") {
        std::printf("%d\n", int(getpid()));
        std::fflush(stdout);
        SleepForever();
    }
    if (mode == "hangchild") {
        const pid_t child = fork();
        if (child == 0)
            SleepForever();
        std::printf("%d\n", int(child));
        std::fflush(stdout);
        SleepForever();
    }
    if (mode == "cwd") {
        char folder[4096];
        std::ofstream(value) << (getcwd(folder, sizeof folder) ? folder : "");
        return 0;
    }
    if (mode == "echo") {
        char line[4096];
        while (std::fgets(line, sizeof line, stdin)) {
            std::fputs(line, stdout);
            std::fflush(stdout);
        }
        return 0;
    }
    return 100;
}
