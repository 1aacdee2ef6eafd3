/*
 * Carries the journal's last download for the port's device into the account of what the
 * controller holds. A failed download is entered by takeJournalForPort without needing a project;
 * a confirmed one is left to adoptLoadedProject, which has the loaded table to compare. Both give
 * way to what the account already knows from this run.
 */
#include "app/journal/held_record.h"

#include "app/journal/console_journal.h"
#include "journal/journal.h"
#include "journal/journal_events.h"
#include "journal/journal_reader.h"
#include "serial/controller_holding.h"
#include "serial/serial_port.h"

namespace {

std::optional<journal::DownloadRecord> recordHere(const ConsoleJournal& journal,
                                                  const ControllerLink& link) {
    if (!journal.active() || link.chosenDevice().empty()) return std::nullopt;
    return journal::lastDownload(journal.path(), link.chosenDevice());
}

}  // namespace

void takeJournalForPort(const ConsoleJournal& journal, const ControllerLink& link,
                        ControllerHolding& holding) {
    if (holding.held(link.portName()) ||
        holding.stateOf(link.portName(), StepTable{}, SameTime, "") != HeldState::NotDownloaded)
        return;
    const auto record = recordHere(journal, link);
    if (!record || record->ok) return;
    const auto at = journal::timeOfText(record->time);
    // A time that cannot be read becomes now, because the failure matters even undated;
    // adoptLoadedProject refuses such a record instead.
    holding.downloaded(link.portName(), StepTable{}, record->mode, record->project, false,
                       at.value_or(WallClock::now()));
}

bool adoptLoadedProject(const ConsoleJournal& journal, const ControllerLink& link,
                        const Project& project, MotionMode mode, ControllerHolding& holding) {
    const std::string port = link.portName();
    // What this run saw, or the unknown table a failed download left, outweighs the journal.
    const HeldTable* known = holding.held(port);
    // A held table with asOf set may be replaced by a newer look at the journal; one without it
    // stands.
    if ((known && !known->asOf) ||
        holding.stateOf(port, project.stepTable, mode, project.projectPath) == HeldState::Unknown)
        return false;
    const auto record = recordHere(journal, link);
    if (!record || !record->ok || record->mode != mode || record->sha256.empty()) return false;
    const std::string path = ConsoleJournal::journalPath(project.projectPath);
    // The same path is not enough: a file whose content changed since the download has another
    // hash.
    if (record->project != path || record->sha256 != journal::fileSha256(path)) return false;
    const auto at = journal::timeOfText(record->time);
    if (!at) return false;
    // The account checks the checksum against the table loaded.
    return holding.adopt(port, project.stepTable, mode, project.projectPath,
                         uint8_t(record->checksum), *at);
}
