"""A board with all its 29 ports at work (`traffic`), and the books that must be right afterwards (`audit`)."""
