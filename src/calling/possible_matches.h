// The possible-matches page (Page6) without its widgets: the tree of the matches ready to be
// called (round, then discipline, then match) with its node keys and texts, the state its
// controls keep, and what its buttons do: opening and closing branches, stepping from
// discipline to discipline, jumping to a discipline's bracket and calling the marked match.
//
// The page shows the brackets as they were when it was opened; nothing refreshes it until it
// is opened again. Only a node click marks a match: keys typed into the tree mark nothing.
#pragma once

#include "bracket/calling.h"
#include "calling/ready_matches.h"

#include <QString>

#include <vector>

namespace store {
struct FormsetState;
}  // namespace store

namespace calling {

// One node of the tree; the nodes are numbered from 1 in the order they were added.
struct TreeNode {
    QString key;  // "1_", "2_", ...: the number is the node's index
    QString text;
    QString image;   // "opt" (round), "sper" (locked discipline), "tbr" (discipline), "cker" (slip printed), or none
    int parent = 0;  // the parent's index; 0 for a round node
    bool expanded = false;
};

// What the page shows and what its controls keep between clicks.
struct PossibleMatches {
    std::vector<TreeNode> nodes;
    int selected = 0;        // the selected node, 0 = none
    int generation = 0;      // counts the builds: the widget makes its items anew when it changes
    bool focusTree = false;  // the tree is to get the focus (taken by the widget)

    QString selectCaption, selectTag;  // Label_Select: the marked match's text and key
    QString nextTag, nextComment;      // Cmd_Next: where the next search starts, the node opened last
    QString diszTag;                   // Cmd_Disz: the node clicked last
    bool diszEnabled = false;
    bool aufrufEnabled = false;  // Cmd_Aufruf, only with calling
    QString tischeBelegt;
    bool infoAufrufVisible = false;  // Cont_Info_Aufruf, only without calling
    bool helpVisible = false;        // Container1_help

    const TreeNode* node(int index) const {
        return index >= 1 && index <= int(nodes.size()) ? &nodes[size_t(index - 1)] : nullptr;
    }
};

inline const QString kKeinePaarungen = QStringLiteral("z.Z. keine Spielpaarungen vorhanden !!");

// paare_key: the next node key; paare_nextkey moves on to the following number.
QString paare_key(store::FormsetState& view);

// The texts of the tree's levels.
QString roundNodeText(const PaarRow& row);       // "R:_1"
QString disciplineNodeText(const PaarRow& row);  // round name (11), two blanks, name (17), "  (n)"
QString matchNodeText(const PaarRow& row);       // players, planned table and time

// The tree of the rows (in any order; read in sort0 order). Writes each match node's key into
// its row's key0. A discipline node whose round and name equal lastCall is opened.
void buildTree(PossibleMatches& page, std::vector<PaarRow>& rows, store::FormsetState& view, const QString& lastCall);

// paare_oletree: builds ko_paare and the tree, fills the controls by the calling setting.
// Returns true: a tree control is always there. Throws dbf::Error when ko_paare cannot be
// written.
bool paare_oletree(bracket::Context& ctx, PossibleMatches& page);

// NodeClick with the node's index.
void nodeClick(store::Tables& tables, PossibleMatches& page, int index);
// Cmd_Next, Cmd_auf, Cmd_zu.
void cmdNext(PossibleMatches& page);
void cmdAuf(PossibleMatches& page);
void cmdZu(PossibleMatches& page);
// Cmd_Disz: the discipline of the marked match or of the clicked discipline node is shown
// on its bracket page, and the scanner pause ends. False when nothing was shown.
bool cmdDisz(bracket::Context& ctx, PossibleMatches& page);
// Cmd_Aufruf: the marked match called with the page's variant of the call.
void cmdAufruf(bracket::Context& ctx, PossibleMatches& page);
// paare_spielaufruf: the match in hand (s1, s2, s3, farb) of the row called.
bracket::CallOutcome paare_spielaufruf(bracket::Context& ctx, const PaarRow& row);

// The tree's height: 500, or 335 while the help shows, plus the window's height beyond 580.
int treeHeight(bool helpVisible, int windowHeight);

}  // namespace calling
