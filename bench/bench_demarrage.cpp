// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole start-up to the first shown window, with a list of 36,000 towns and with the
// shipped list, against the same window built and shown without its start-up logic (no
// scan, no load, no town list), and that one against a one-label Qt window of the same
// size, all started the same way. Each run is a fresh process: the time from fork to its
// first painted window and its peak memory (getrusage of the child) are taken, the two programs in
// turn, and the medians compared.
//
// Drives: as root, 30 tmpfs mounts in a private mount namespace, one holding settings.dat,
// seen through the real platform; otherwise 30 folders of the fake platform; either under
// the delay of main (PlateformeDelai).

#include "commun.h"

#include "plateforme/fichier.h"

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
#include <utility>
#include <vector>

namespace {

using namespace ibead;

constexpr int nb_lecteurs = 30;
constexpr int lecteur_ibead = 21;

struct Mesure {
    double ms = 0;
    long rss_kib = 0;
    std::string sortie;
    // The child's milestones, in its order: name, ms since the fork.
    std::vector<std::pair<std::string, double>> jalons;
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
    m.rss_kib = usage.ru_maxrss;
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) {
        std::fprintf(stderr, "%s failed (status %d), see %s\n", args[0].c_str(), statut,
                     journal.c_str());
        std::exit(2);
    }
    // "jalon NAME MS" lines, where the name may hold spaces; the run is timed to the first
    // paint.
    std::size_t p = 0;
    while ((p = m.sortie.find("jalon ", p)) != std::string::npos) {
        const std::size_t debut_nom = p + 6;
        const std::size_t fin_ligne = std::min(m.sortie.find('\n', debut_nom), m.sortie.size());
        const std::size_t blanc = m.sortie.rfind(' ', fin_ligne);
        double t = 0;
        if (blanc != std::string::npos && blanc > debut_nom &&
            std::sscanf(m.sortie.c_str() + blanc, " %lf", &t) == 1) {
            m.jalons.emplace_back(m.sortie.substr(debut_nom, blanc - debut_nom), t - debut);
        }
        p = fin_ligne;
    }
    if (m.jalons.empty() || m.jalons.back().first != "peint") {
        std::fprintf(stderr, "%s ended without painting its window\n", args[0].c_str());
        std::exit(2);
    }
    m.ms = m.jalons.back().second;
    return m;
}

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A pair ratio's spread: minimum, first quartile, median, third quartile, maximum.
std::string dispersion(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    auto quantile = [&v](double q) {
        const double x = q * static_cast<double>(v.size() - 1);
        const auto k = static_cast<std::size_t>(x);
        return k + 1 < v.size() ? v[k] + (x - static_cast<double>(k)) * (v[k + 1] - v[k]) : v[k];
    };
    char texte[160];
    std::snprintf(texte, sizeof texte,
                  "{\"min\": %.4f, \"q1\": %.4f, \"mediane\": %.4f, \"q3\": %.4f, \"max\": %.4f}",
                  v.front(), quantile(0.25), mediane(v), quantile(0.75), v.back());
    return texte;
}

// The drives' folder and its mount points, taken down on every way out (a failed child
// ends the program through exit).
std::string base_lecteurs;
std::vector<std::string> points_montes;

void nettoyer() {
    for (const auto& p : points_montes) {
        umount2(p.c_str(), MNT_DETACH);
    }
    points_montes.clear();
    if (!base_lecteurs.empty()) {
        banc::supprimer_arbre(base_lecteurs);
        base_lecteurs.clear();
    }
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
        points_montes.push_back(point);
        points.push_back(point + '/');
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // --repetitions N, --sortie FILE (the JSON), --factice (fake drives even as root).
    int repetitions = 15;
    std::string sortie;
    bool factice = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--factice") == 0) {
            factice = true;
        } else if (i + 1 < argc && std::strcmp(argv[i], "--repetitions") == 0) {
            repetitions = std::max(1, std::atoi(argv[++i]));
        } else if (i + 1 < argc && std::strcmp(argv[i], "--sortie") == 0) {
            sortie = argv[++i];
        }
    }
    const std::string ici = banc::dossier_executable();
    const std::string ibead = ici + "demarrage_ibead";
    const std::string vide = ici + "demarrage_vide";
    const std::string journal = ici + "demarrage.log";
    std::remove(journal.c_str());

    // The station list lies in the program folder, which is where the executable lies: a
    // list of the size users make beside this one, the shipped list beside a copy of it.
    const banc::Stations stations = banc::generer_stations(36000, 18000, 200);
    banc::ecrire_texte(ici + "station_fm2.csv", stations.texte);
    const std::string livree = ici + "liste-livree/";
    std::filesystem::create_directories(livree);
    std::filesystem::copy_file(ibead, livree + "demarrage_ibead",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(IBEAD_LISTE_LIVREE, livree + "station_fm2.csv",
                               std::filesystem::copy_options::overwrite_existing);

    const std::string base = banc::dossier_temporaire("/tmp", "ibead-bench-lecteurs-");
    base_lecteurs = base;
    std::atexit(nettoyer);
    std::vector<std::string> points;
    const bool montes = !factice && monter_lecteurs(base, points);
    if (!montes) {
        nettoyer();
        base_lecteurs = base;
        std::filesystem::create_directory(base);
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
    const auto taille = premier.sortie.find("taille ");
    if (taille == std::string::npos ||
        std::sscanf(premier.sortie.c_str() + taille, "taille %d %d", &largeur, &hauteur) != 2) {
        std::fprintf(stderr, "demarrage_ibead gave no size: %s\n", premier.sortie.c_str());
        return 2;
    }
    const std::vector<std::vector<std::string>> programmes = {
        {ibead},
        {vide, std::to_string(largeur), std::to_string(hauteur)},
        {ibead, "--sans-chargement"},
        {vide, std::to_string(largeur), std::to_string(hauteur), "texte"},
        {livree + "demarrage_ibead"},
    };
    const char* noms[] = {"ibead", "vide", "sans_logique", "vide_texte", "ibead_livree"};
    for (std::size_t k = 1; k < programmes.size(); ++k) {
        lancer(programmes[k], journal);
    }

    // Per program: times, peak memories, and each phase's durations (from the previous
    // milestone, the first from the fork).
    struct Serie {
        std::vector<double> ms, rss;
        std::vector<std::string> phases;
        std::vector<std::vector<double>> durees;
    };
    std::vector<Serie> series(programmes.size());
    // Pair ratios, one per round: each program against the one it is judged by.
    struct Paire {
        const char* nom;
        std::size_t a, b;
        std::vector<double> rapports;
    };
    std::vector<Paire> paires = {
        {"rapport_paires", 0, 1, {}},
        {"rapport_paires_logique", 0, 2, {}},
        {"rapport_paires_livree", 4, 2, {}},
        {"rapport_paires_fenetre", 2, 3, {}},
    };
    for (int r = 0; r < repetitions; ++r) {
        // Turn the order round, so that no program always finds the caches warmer.
        std::vector<Mesure> m(programmes.size());
        for (std::size_t j = 0; j < programmes.size(); ++j) {
            const std::size_t k = (j + static_cast<std::size_t>(r)) % programmes.size();
            m[k] = lancer(programmes[k], journal);
        }
        for (std::size_t k = 0; k < programmes.size(); ++k) {
            Serie& serie = series[k];
            serie.ms.push_back(m[k].ms);
            serie.rss.push_back(static_cast<double>(m[k].rss_kib));
            if (serie.phases.empty()) {
                for (const auto& j : m[k].jalons) {
                    serie.phases.push_back(j.first);
                }
                serie.durees.resize(serie.phases.size());
            }
            double avant = 0;
            for (std::size_t j = 0; j < m[k].jalons.size() && j < serie.durees.size(); ++j) {
                serie.durees[j].push_back(m[k].jalons[j].second - avant);
                avant = m[k].jalons[j].second;
            }
        }
        for (Paire& p : paires) {
            p.rapports.push_back(m[p.a].ms / m[p.b].ms);
        }
    }

    nettoyer();

    std::string json = "{\n";
    char ligne[512];
    std::snprintf(ligne, sizeof ligne,
                  "  \"lecteurs\": \"%s\",\n  \"repetitions\": %d,\n  \"largeur\": %d,\n"
                  "  \"hauteur\": %d,\n  \"octets_liste\": %zu,\n",
                  montes ? "30 montages tmpfs, plateforme réelle sous le délai"
                         : "30 dossiers, plateforme factice sous le délai",
                  repetitions, largeur, hauteur, stations.texte.size());
    json += ligne;
    for (const Paire& p : paires) {
        std::snprintf(ligne, sizeof ligne, "  \"%s\": %.4f,\n  \"%s_dispersion\": %s,\n", p.nom,
                      mediane(p.rapports), p.nom, dispersion(p.rapports).c_str());
        json += ligne;
    }
    for (std::size_t k = 0; k < programmes.size(); ++k) {
        const Serie& serie = series[k];
        std::snprintf(ligne, sizeof ligne,
                      "  \"%s\": {\"ms\": %.3f, \"rss_kib\": %.0f, \"phases\": [", noms[k],
                      mediane(serie.ms), mediane(serie.rss));
        json += ligne;
        for (std::size_t j = 0; j < serie.phases.size(); ++j) {
            std::snprintf(ligne, sizeof ligne, "%s[\"%s\", %.3f]", j == 0 ? "" : ", ",
                          serie.phases[j].c_str(), mediane(serie.durees[j]));
            json += ligne;
        }
        json += k + 1 < programmes.size() ? "]},\n" : "]}\n";
    }
    json += "}\n";
    std::fputs(json.c_str(), stdout);
    if (!sortie.empty()) {
        banc::ecrire_texte(sortie, json);
    }
    return 0;
}
