// One test's workstation: a TestEnv prefix, the Linux workstation over it and
// the recording stand-ins in front of the parts a test watches.
#pragma once

#include "InstallFakes.h"
#include "TestEnv.h"
#include "desktop/linux/LinuxWorkstation.h"

#include <memory>

struct Sandbox {
    TestEnv env;
    platform::LinuxWorkstation lw;
    fakes::FailingFiles files{*lw.ws().files};
    fakes::FailingTrees trees{*lw.ws().trees, files};
    fakes::RecordingRegistry registry{*lw.ws().registry};
    fakes::RecordingPlaces places{*lw.ws().places};
    RecordingPrograms programs{*lw.ws().programs};
    platform::Workstation ws;

    Sandbox()
    {
        ws = lw.ws();
        ws.files = &files;
        ws.trees = &trees;
        ws.registry = &registry;
        ws.places = &places;
        ws.programs = &programs;
    }

    // Unix path of a Windows path of the prefix.
    QString unix(const QString& win) const { return ws.paths->toUnix(win); }

    // A medium folder (with a blank in its name) holding the given files
    // relative to it; returns its Windows path (APath).
    QString medium(const QStringList& files = {})
    {
        const QString dir = env.root() + QStringLiteral("/CD Tarvel 04");
        QDir().mkpath(dir);
        for (const QString& f : files) {
            if (f.endsWith('/'))
                QDir().mkpath(dir + '/' + f);
            else
                TestEnv::writeFile(dir + '/' + f, f.toUtf8());
        }
        return ws.paths->toWindows(dir);
    }
    QString mediumUnix() const { return env.root() + QStringLiteral("/CD Tarvel 04"); }
};
