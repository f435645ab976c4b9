// A stand-in for pkexec as the system installs it, setuid root: it takes root's rights, clears the
// environment (keeping only the simulated Mac's folder), starts in /root and holds its "dialog"
// until the file OLV_TEST_ANSWERED exists (after making OLV_TEST_ASKING), then runs the simulated
// Mac's pkexec (OLV_TEST_PKEXEC) with its arguments. A test gives it its setuid bit and takes it
// away again.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

int main(int, char** argv)
{
    auto take = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    const std::string asking = take("OLV_TEST_ASKING");
    const std::string answered = take("OLV_TEST_ANSWERED");
    const std::string pkexec = take("OLV_TEST_PKEXEC");
    const std::string machine = take("MACSIM_ROOT");
    if (setuid(0) != 0 || setgid(0) != 0 || asking.empty() || answered.empty() || pkexec.empty())
        return 127;
    clearenv();
    setenv("PATH", "/usr/bin:/bin:/usr/sbin:/sbin", 1);
    setenv("MACSIM_ROOT", machine.c_str(), 1);
    if (chdir("/root") != 0)
        return 127;

    close(open(asking.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    const timespec tick { 0, 10 * 1000 * 1000 };
    struct stat info { };
    while (stat(answered.c_str(), &info) != 0)
        nanosleep(&tick, nullptr);
    argv[0] = const_cast<char*>(pkexec.c_str());
    execv(pkexec.c_str(), argv);
    std::perror("pkexec stand-in");
    return 127;
}
