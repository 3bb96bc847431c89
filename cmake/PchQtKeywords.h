// Last in the precompiled headers of targets with Qt: the header reaches
// every source of such a target, also sources that never include Qt and use
// these words as names. No source of ours declares Qt signals or slots.
#undef signals
#undef slots
