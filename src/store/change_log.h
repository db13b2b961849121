// The change log of the shared copies: which tables changed since their copies in the shared
// folder were last written, so that the results display and a second laptop see every change.
// An operation marks the tables it changed; the moment the copies follow is the operation's (or
// its page's) flush, which writes the copies of one site through the ExternCopier:
//
//   zeit      the brackets and the running matches (spiele, the table list, changes only with
//             zeit and is copied with it). Marked by every call, winner entry, correction, bye,
//             match back, third place, drag and drop, repair run, seeding save, name handed on
//             to zeit and configuration save. Flushed by the drawing of a bracket page
//             (Drawing: the operation's redraw, or the next page drawn when the operation does
//             not redraw) and by leaving the seeding page (SeedingLeft).
//   ko_teiln  the participants. Marked by a save of the participants form and the federation
//             choice; flushed when the participants form is closed (ParticipantsClosed).
//
// Each table is clean or marked:
//   clean  --mark-->  marked                 (marking a marked table changes nothing)
//   marked --flush, every copy written-->  clean
//   marked --flush after a drawing, a copy failed-->  marked (the next drawing tries again)
//   marked --flush of SeedingLeft or ParticipantsClosed-->  clean, even when a copy failed
//   marked --clear-->  clean                 (the copies were written another way)
// A flush of a clean table writes nothing. The log is a run value: it starts clean with the
// program, and a crash forgets it (the start-up writes every copy anew).
#pragma once

namespace store {

class ExternCopier;
enum class ExternSite;

enum class Changed : unsigned char {
    Zeit = 1,     // zeit (with spiele)
    KoTeiln = 2,  // ko_teiln
};

class ChangeLog {
public:
    // Marking and reading.
    void mark(Changed table) { m_marked |= bit(table); }
    bool marked(Changed table) const { return (m_marked & bit(table)) != 0; }
    void clear(Changed table) { m_marked &= ~bit(table); }

    // The table whose mark a site flushes: Drawing and SeedingLeft zeit, ParticipantsClosed
    // ko_teiln; null for the sites that copy whenever they run.
    static const Changed* follows(ExternSite site);
    // Writes the site's copies when its table is marked (a site that follows no mark writes
    // them always), then updates the mark as above. True when nothing was due or every copy
    // was written.
    bool flush(ExternSite site, ExternCopier& copier);

private:
    static unsigned bit(Changed table) { return unsigned(table); }

    unsigned m_marked = 0;
};

}  // namespace store
