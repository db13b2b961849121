/*
 * Decides, without touching a widget, what the scanner's focus timer and its on/off switch do
 * next. The caller passes the current flags in and carries out the returned action itself, so no
 * state is kept here.
 */
#include "bracket_pages/focus_timer.h"

namespace bracket_pages {

TickAction tick(const TickInputs& in) {
    // The default interval is 0, so a tick that takes neither branch, for example during a pause,
    // leaves the timer stopped until something arms it.
    TickAction a;  // every tick stops the timer first
    if (in.scanning && !in.resultFlag && !in.pause) {
        a.focusPage = in.page == 3 ? 3 : 4;
        return a;
    }
    if (in.resultFlag && !in.resultWindowOpen) {
        // a flag left behind by a result form that is gone
        a.clearResultFlag = true;
        // Once the caller has cleared the flag, the next tick can take the focus branch.
        if (in.scanning) a.interval = kTimerStaleResult;
    }
    return a;
}

bool keepsResultFlag(const QString& name) {
    // compared exactly, with case
    return name == QLatin1String("Form_Ergebnis") || name == QLatin1String("PreviewForm") ||
           name == QLatin1String("FORM_INFO_ERG_EINGABE");
}

int afterEvaluation(bool pauseStillSet, bool vykMessage) {
    if (pauseStillSet) return kTimerStopped;
    return vykMessage ? kTimerAfterVyk : kTimerResume;
}

int resumeInterval(bool scanning) { return scanning ? kTimerResume : -1; }

SwitchAction barcodeSwitch(bool mitAufruf, bool scanning) {
    if (!mitAufruf)
        return {SwitchOutcome::Refused, scanning,
                QStringLiteral("Aktivierung Bar-Code nur bei \"Mit Aufruf\" möglich !"), 2000};
    if (scanning)
        return {SwitchOutcome::TurnedOff, false, QStringLiteral("Bar-Code Scanner-Eingabe abgeschaltet !"), 1800};
    return {SwitchOutcome::TurnedOn, true, QStringLiteral("Aktivierung Bar-Code \"EIN\" !"), 1700};
}

QString barcodeCaption(bool scanning) { return scanning ? QStringLiteral("Ein") : QString(); }

}  // namespace bracket_pages
