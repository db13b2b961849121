// The rules of the bracket pages' focus timer and scanner switch, without widgets. The timer is
// one-shot: every tick stops it, and it takes the focus into the scanner field only while
// scanning is on, no result entry is flagged and no pause is set.
#pragma once

#include <QString>

namespace bracket_pages {

// Intervals of the focus timer in milliseconds; 0 = stopped.
inline constexpr int kTimerStopped = 0;
inline constexpr int kTimerStaleResult = 100;    // after clearing a result flag left behind
inline constexpr int kTimerResume = 150;         // barcode_fortsetzen, the end of an evaluation
inline constexpr int kTimerAfterVyk = 200;       // after the message for a slip of VYK; winner form closed
inline constexpr int kTimerAfterScanCall = 200;  // a call by scan that ended with OK

// What a tick sees.
struct TickInputs {
    bool scanning = false;          // bar_code_aktiv
    bool resultFlag = false;        // ergebnis_eingabe_aktiv
    bool pause = false;             // bar_code_pause
    int page = 3;                   // p_page
    bool resultWindowOpen = false;  // a window "Form_Ergebnis", "PreviewForm" or "FORM_INFO_ERG_EINGABE"
};

// What a tick does, in order: stop, focus, clear the flag, re-arm.
struct TickAction {
    int focusPage = 0;  // 3 or 4: the page whose scanner field takes the focus; 0 = none
    bool clearResultFlag = false;
    int interval = kTimerStopped;  // the timer's interval after the tick
    friend bool operator==(const TickAction&, const TickAction&) = default;
};

TickAction tick(const TickInputs& in);

// The window names that keep a result flag set.
bool keepsResultFlag(const QString& windowName);

// The interval at the end of a scanner evaluation.
int afterEvaluation(bool pauseStillSet, bool vykMessage);

// barcode_fortsetzen: the interval it sets, or -1 when scanning is off and the timer is left alone.
int resumeInterval(bool scanning);

// The scanning switch Cmd_Barcode.
enum class SwitchOutcome { Refused, TurnedOff, TurnedOn };
struct SwitchAction {
    SwitchOutcome outcome;
    bool scanningAfter;
    QString message;
    int timeoutMs;
};
SwitchAction barcodeSwitch(bool mitAufruf, bool scanning);

// The caption of the barcode switch.
QString barcodeCaption(bool scanning);

}  // namespace bracket_pages
