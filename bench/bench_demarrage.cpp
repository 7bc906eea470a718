// The whole start-up to the first shown window, against an empty Qt window of the same
// size started the same way. Each run is a fresh process: the time from fork to its first
// painted window and its peak memory (getrusage of the child) are taken, the two programs
// in turn, and the medians compared.
//
// Drives: as root, 30 tmpfs mounts in a private mount namespace, one holding settings.dat,
// seen through the real platform; otherwise 30 folders of the fake platform.

#include "commun.h"

#include "settings/fichier.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace ibead;

constexpr int nb_lecteurs = 30;
constexpr int lecteur_ibead = 21;

struct Mesure {
    double ms = 0;
    long rss_kib = 0;
    std::string sortie;
    int statut = 0;
};

double maintenant_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

Mesure lancer(const std::vector<std::string>& args, const std::string& journal) {
    int tube[2];
    if (pipe(tube) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    std::vector<char*> argv;
    for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    Mesure m;
    const double debut = maintenant_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(tube[1], 1);
        close(tube[0]);
        close(tube[1]);
        const int err = open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0) {
            dup2(err, 2);
            close(err);
        }
        execv(argv[0], argv.data());
        std::perror("execv");
        _exit(127);
    }
    close(tube[1]);
    char bloc[256];
    ssize_t n;
    while ((n = read(tube[0], bloc, sizeof bloc)) > 0) {
        m.sortie.append(bloc, static_cast<std::size_t>(n));
    }
    close(tube[0]);
    rusage usage{};
    int statut = 0;
    while (wait4(pid, &statut, 0, &usage) < 0 && errno == EINTR) {
    }
    m.ms = maintenant_ms() - debut;
    // The moment of the first paint, when the child gives it.
    if (const auto p = m.sortie.find("peint "); p != std::string::npos) {
        m.ms = std::atof(m.sortie.c_str() + p + 6) - debut;
    }
    m.rss_kib = usage.ru_maxrss;
    m.statut = statut;
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) {
        std::fprintf(stderr, "%s failed (status %d), see %s\n", args[0].c_str(), statut,
                     journal.c_str());
        std::exit(2);
    }
    return m;
}

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// 30 tmpfs mounts in a namespace of our own; false when that cannot be had.
bool monter_lecteurs(const std::string& base, std::vector<std::string>& points) {
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    // Nothing mounted here may leak to the rest of the machine.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return false;
    }
    for (int i = 0; i < nb_lecteurs; ++i) {
        char nom[16];
        std::snprintf(nom, sizeof nom, "d%02d", i);
        const std::string point = base + nom;
        mkdir(point.c_str(), 0755);
        if (mount("ibead-bench", point.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0) {
            std::perror(("mount " + point).c_str());
            return false;
        }
        points.push_back(point + '/');
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int repetitions = 15;
    std::string sortie;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--repetitions") == 0) {
            repetitions = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--sortie") == 0) {
            sortie = argv[i + 1];
        }
    }
    const std::string ici = banc::dossier_executable();
    const std::string ibead = ici + "demarrage_ibead";
    const std::string vide = ici + "demarrage_vide";
    const std::string journal = ici + "demarrage.log";
    std::remove(journal.c_str());

    // The station list lies in the program folder, which is where the executable lies.
    const banc::Stations stations = banc::generer_stations(36000, 18000, 200);
    banc::ecrire_texte(ici + "station_fm2.csv", stations.texte);

    const std::string base = banc::dossier_temporaire("/tmp", "ibead-bench-lecteurs-");
    std::vector<std::string> points;
    const bool montes = monter_lecteurs(base, points);
    if (!montes) {
        points.clear();
        for (int i = 0; i < nb_lecteurs; ++i) {
            char nom[16];
            std::snprintf(nom, sizeof nom, "d%02d/", i);
            std::filesystem::create_directory(base + nom);
            points.push_back(base + nom);
        }
        setenv("IBEAD_BENCH_LECTEURS", base.c_str(), 1);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        banc::ecrire_texte(points[i] + "notes.txt", "x");
    }
    const Tampon t = banc::tampon_valide(0);
    if (!ecrire_fichier(points[lecteur_ibead] + "settings.dat", t).ok()) {
        std::fprintf(stderr, "cannot write settings.dat\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    // Warm-up, which also gives the window's size for the empty one.
    const Mesure premier = lancer({ibead}, journal);
    int largeur = 0, hauteur = 0;
    if (std::sscanf(premier.sortie.c_str(), "taille %d %d", &largeur, &hauteur) != 2) {
        std::fprintf(stderr, "demarrage_ibead gave no size: %s\n", premier.sortie.c_str());
        return 2;
    }
    const std::vector<std::string> args_vide = {vide, std::to_string(largeur),
                                                std::to_string(hauteur)};
    lancer(args_vide, journal);

    std::vector<double> t_ibead, t_vide, rss_ibead, rss_vide, rapports;
    for (int r = 0; r < repetitions; ++r) {
        // Alternate which goes first, so that neither always finds the caches warmer.
        Mesure a, b;
        if (r % 2 == 0) {
            a = lancer({ibead}, journal);
            b = lancer(args_vide, journal);
        } else {
            b = lancer(args_vide, journal);
            a = lancer({ibead}, journal);
        }
        t_ibead.push_back(a.ms);
        t_vide.push_back(b.ms);
        rss_ibead.push_back(static_cast<double>(a.rss_kib));
        rss_vide.push_back(static_cast<double>(b.rss_kib));
        rapports.push_back(a.ms / b.ms);
    }

    if (montes) {
        for (const auto& p : points) {
            umount2(p.c_str(), MNT_DETACH);
        }
    }
    banc::supprimer_arbre(base);

    const double mi = mediane(t_ibead), mv = mediane(t_vide);
    const double ri = mediane(rss_ibead), rv = mediane(rss_vide);
    char json[1024];
    std::snprintf(json, sizeof json,
                  "{\n  \"lecteurs\": \"%s\",\n  \"repetitions\": %d,\n  \"largeur\": %d,\n"
                  "  \"hauteur\": %d,\n  \"ibead_ms\": %.3f,\n  \"vide_ms\": %.3f,\n"
                  "  \"rapport\": %.4f,\n  \"rapport_paires\": %.4f,\n"
                  "  \"ibead_rss_kib\": %.0f,\n  \"vide_rss_kib\": %.0f,\n"
                  "  \"ecart_rss_mib\": %.3f\n}\n",
                  montes ? "30 tmpfs mounts, real platform" : "30 folders, fake platform",
                  repetitions, largeur, hauteur, mi, mv, mi / mv, mediane(rapports), ri, rv,
                  (ri - rv) / 1024.0);
    std::fputs(json, stdout);
    if (!sortie.empty()) {
        banc::ecrire_texte(sortie, json);
    }
    return 0;
}
