// Runs a flight loop to its end with the result of stepping every frame, bit
// for bit, without stepping every frame.
//
// The plain loop. A flight's first 2048 frames are stepped one by one: every
// flight the window starts without a Combo Delay, from a finite knockback,
// ends within them, and no skip pays for itself on so few. A longer flight
// goes on in the fast loop, which tries the skips below and steps frames
// plainly where none applies. A skip starts from the state the frames
// before it reached and ends in the state stepping would reach; its checks
// decide only whether it is taken. Frames stepped plainly in a row stop at
// a visit of f to m, where the first skips are looked for, but on a cycle
// shorter than the row they pass all visits but the last: there the looks
// would cost more than the frames.
//
// Why a skip can be exact. The floats of one binade and sign are the integer
// coordinates of one lattice (float_lattice.h). Inside it v - c moves v by a
// fixed number of spacings a frame, and f + g moves f the same way, until
// the value leaves the binade (fall_speed_cycle.h traces f's cycle as such
// lines). A frame moves y by the step its addends settle (distance_window.h):
// where they lie inside the window of one step, with room for the error of
// the double sums; or, where y and the partial sums stay in y's binade,
// through an increment that depends on the addends alone, monotone in each,
// and a floor of their exact sum in fine enough units. What a skip checks is
// linear or monotone in the frame (or the cycle), so its first frame and its
// last stand for every one between.
//
// The skips, in the order they are tried. The first four come at visits of
// f to m, where its cycle starts again.
// 1. Repeated state (this file): the state of the last visit to m comes back;
//    it would for ever, so the frame limit is used up at once, and an endless
//    loop ends there.
// 2. Repeated cycles (repeated_cycles.h): where v keeps its bits, or stays
//    below half a spacing of y's doubles, and y stays in the middle of its
//    binade, the stretch since the last visit repeats with y shifted by its
//    net step, when that is even (two in a row with odd nets, as a pair).
//    This takes the long tail of a flight once v has stalled. Across
//    binades: where v keeps its bits but y leaves the middle of its binade,
//    or swings through several within each cycle (as it does where every
//    value is near the subnormals and every sum is exact), the stretch from
//    a recent visit repeats, each y of the j-th repeat shifted by j D, D
//    the stretch's net, which is stepped once more to check it (no further
//    than the roundings' room allows the fewest repeats taken): each of a
//    frame's three roundings (two double sums, one float) rounds its exact
//    value x shifted by j D to its result r shifted by j D when D is a
//    multiple of its spacing (of twice it at a tie) and x + j D lies in x's
//    binade, or in one beyond whose lattice r + j D lies on and whose half
//    spacing is |x - r| or more; or when x lies on a grid D keeps and
//    x + j D stays within its digits. Tried after the repeat in one binade
//    fails, less often after misses. Held: where the
//    stretch since the visit before left y as it was while v moved along
//    one line of its lattice, it repeats with v going on along it, each
//    repeat ending with y as it began, when the stretch stepped once more
//    with the v of its last repeat gives every frame the same y, or ends
//    with the same y other than 0: each frame's rounded sums are monotone
//    in y and in v, which moves one way, so the y a repeat ends with is
//    monotone in the v it starts with, and every repeat between ends the
//    same. Since a count that holds means every smaller one does, a few
//    looks search for the most.
// 3. Replayed cycles (replayed_cycles.h): where v keeps its bits but y
//    crosses binades within each cycle, so that no stretch repeats, a cycle
//    is stepped once and recorded as its segments in the middle of one
//    binade each; there each frame's step depends on its phase alone (or on
//    y's parity too, at a tie), so the next cycle, once in the middle of a
//    segment's binade, follows the old path shifted, as far as the shifted
//    path stays in the middle: its ends and its one turn tell. An odd shift
//    changes by one at the first tie, where one path rounds up and the
//    other down, and is even from there. Only the crossings between
//    segments are stepped, recorded as they move; checkpoints along each
//    segment, kept for 16 cycles after a jump needed one, bound how far a
//    crossing that moved far is stepped; on long cycles, frames stepped in
//    a segment go as runs along lines (5) where they can. Tried after the
//    repeats, once a watched cycle cost a sixteenth of its frames plainly
//    (4096 frames on longer cycles). Every replayed cycle steps its frames
//    outside the segments, so the first, stepped to be recorded, ends the
//    replay once it has stepped more of them than the watched cycle cost.
//    A cycle that steps more than the watched one cost is replayed to its
//    end and recorded for the next; two such in a row end the replay, and
//    so do cycles that are mostly dear, after 64 of them:
//    at first those that step more than a sixteenth of their frames; once
//    the other skips have been watched over 64 cycles between replays so
//    ended, those that cost more than the other skips did a cycle, their
//    checks included. After a replay that did not pay, the next comes four
//    times later: 63 cycles later at the most, but for one ended by its
//    dear cycles.
//    Leaps (leapt_cycles.h): after a replayed cycle, the cycles that repeat
//    it shifted, as repeated cycles across binades would take them, are
//    leapt over at once, where the roundings' needs allow more than one.
//    The record gives the needs of its segments' frames without stepping
//    them (where their double sums are exact, with room to the binade's
//    ends), so only the crossings between are stepped again, each for the
//    shifts its roundings allow in D's direction, any multiple of their
//    grid up to their room, which the record keeps. A segment whose end
//    lies near its binade's end has its frames there stepped again too,
//    since the binade beyond may round them the same, on a try right after
//    a leap over two cycles or more.
//    A later cycle that reaches a crossing so kept with y shifted by one of
//    them takes its frames shifted, unstepped, and keeps what is left of
//    the range for the leaps and replays after it: from one run of
//    repeating cycles to the next only the few crossings whose steps
//    changed are stepped, by the replay and again by the leap. Where the
//    cycle's net lies off the grid its segments need, the two last cycles
//    are taken as one stretch. After a leap the next cycle is replayed, its
//    crossings moved; after tries that find none, the next comes after
//    2^misses - 1 cycles, 15 at the most.
// 4. Whole cycles summed (cycle_sums.h): for cycles of up to 16384 frames,
//    over as many as v drifts by less than a spacing of y in: each phase's
//    step is a floor of a linear function of the cycle; ties are found by
//    their remainders. Where f comes after v in the sums and lies half-way
//    between two of the doubles y's sums land on, that sum is a tie too,
//    rounded by v's parity: the increment is then within one unit of the
//    line's value, not one half, and a remainder window one unit wider on
//    either side is left to plain frames. y stays in its binade's middle
//    over the cycles taken: where the steps have both signs, it swings
//    within each cycle as in the first and moves by the cycles' nets. Tried
//    only where the cycles a pass can take would cost more to cross
//    otherwise, as the last cycle did, or a quarter of the cost before it
//    where that is more (a cycle crossed in one run with others costs next
//    to nothing, the next maybe the usual); after passes that do not pay,
//    later and later, but after one cut short by the end of y's binade,
//    once y is across: where y moves steadily, the later passes would each
//    come near a binade's end.
// 5. Runs along lines (line_sums.h): while f and v each stay on one line,
//    each frame's step is a floor of a linear function of the frame, and the
//    run's sum is a floor sum however often the step changes; where the sums
//    are exact, the ties that come back every few frames are counted too.
//    Tried first after such a run, and where runs through the range come
//    out short; beside those under 2048 frames too, less often after tries
//    that lose, and taken where they go twice as far (where f and v move by
//    opposite steps, the range's checks pair each v with every f of the
//    run and stop long before y's true steps change); as long as the lines
//    go, or, where y's path leaves the middle of its binade, as the line of
//    its steps says it stays there.
// 6. Runs through the fall speed's range (fall_range_run.h): where f matters
//    only through its range (windows), through its first and last values
//    (the monotone increment, or y held), or not at all (y infinite or NaN),
//    across many frames and cycles. After looks that find none, the next
//    comes later and later, with frames stepped plainly between; so after
//    a run shorter than its look, and, before f first comes to m, after
//    one shorter than 1024 frames, where blocks may take more.
// 7. Repeated blocks (this file): two frames, or one whole cycle of up to
//    2048 frames, stepped with every quantity tracked; where each moved by
//    a fixed step, and y's steps are settled by windows, by a steady
//    rounding, by the parity of exact sums (fixed addends, or f and v
//    moving by opposite steps, their exact sum fixed and the double sums
//    exact on their lattices at the first block and the last), or y was
//    held, the following blocks repeat the block shifted, as many as the
//    lattices, the bars and the windows allow, worked out in integers.
//
// With an observer the loops take only skips that report nothing new (v and
// y keep their bits), up to the frames it wants one by one.
#ifndef QUORVANE_FLIGHT_FAST_FORWARD_H
#define QUORVANE_FLIGHT_FAST_FORWARD_H

#include "flight_rules.h"

// The state after the loop's last frame. An endless loop (no frame limit)
// ends when its state repeats, since from then on it would change nothing
// but run for ever.
FlightState Fly(const FlightLoop& loop, FlightState start, const FlightObserver* observer);

#endif
