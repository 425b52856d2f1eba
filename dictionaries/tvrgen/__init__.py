"""Generator of the language dictionary sets (run by hand, never at build time)."""
