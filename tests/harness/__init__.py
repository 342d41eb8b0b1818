"""Helpers of the end-to-end tests and the benchmarks: programs, screens, modems and boards."""
