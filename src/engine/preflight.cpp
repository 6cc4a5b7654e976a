// Preflight analysis of a batch.
