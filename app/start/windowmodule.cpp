/*
 * Loads the window's shared library and forwards to two functions in it through pointers. Load
 * must have succeeded before NewApplication or Run, because both call their pointer without
 * testing it.
 */
#include "app/start/windowmodule.h"

#include "support/files/applicationdir.h"
#include "support/translation/translation.h"

#include <QCoreApplication>

QString WindowModule::Load()
{
    m_library.setFileName(HelperDir() + QStringLiteral("qarvo-window.so"));
    // Every symbol bound at load: one missing is said here, not when the window first needs it.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!m_library.load())
        return Tr("Can't load the window of this program: %1").arg(m_library.errorString());
    // resolve() looks up a bare name and checks no signature, so the casts hold only while the
    // module's functions match these types exactly. A library that lacks either name is refused
    // below.
    m_newApplication = reinterpret_cast<NewApplicationFunction>(m_library.resolve(kNewApplicationName));
    m_run = reinterpret_cast<RunFunction>(m_library.resolve(kRunName));
    if (!m_newApplication || !m_run)
        return Tr("Can't load the window of this program: %1").arg(m_library.errorString());
    return {};
}

std::unique_ptr<QCoreApplication> WindowModule::NewApplication(int &argc, char **argv) const
{
    // The caller becomes the owner of the application object the module created.
    return std::unique_ptr<QCoreApplication>(m_newApplication(&argc, argv));
}

void WindowModule::Run(ApplicationCore &core, const QStringList &arguments, StartKind kind) const
{
    m_run(core, arguments, kind);
}
