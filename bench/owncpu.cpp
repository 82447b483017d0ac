// Runs a command and writes to RESULT_FILE, in seconds, the CPU time of its
// own process (its threads, not the processes it started) and of everything
// it started and waited for: "OWN CHILDREN". Read from the ended process
// before it is reaped, so no part of its run is missed, its shutdown included.
// Usage: qarvo_owncpu RESULT_FILE COMMAND [ARGUMENT...]
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RESULT_FILE COMMAND [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }
    siginfo_t ended = {};
    if (child < 0 || waitid(P_PID, child, &ended, WEXITED | WNOWAIT) != 0) {
        std::perror("qarvo_owncpu");
        return 2;
    }
    std::ifstream statFile("/proc/" + std::to_string(child) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // After the command's name in parentheses: state is field 3, utime..cstime fields 14 to 17.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string skipped;
    for (int field = 3; field < 14; ++field)
        fields >> skipped;
    double utime = 0, stime = 0, cutime = 0, cstime = 0;
    fields >> utime >> stime >> cutime >> cstime;
    int status = 0;
    waitpid(child, &status, 0);
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ofstream(argv[1]) << (utime + stime) / tick << ' ' << (cutime + cstime) / tick << '\n';
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
