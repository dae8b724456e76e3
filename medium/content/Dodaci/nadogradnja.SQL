-- Dodaci: nove tabele izvestaja
CREATE TABLE IF NOT EXISTS izvestaj_def (id INTEGER PRIMARY KEY, naziv VARCHAR(60));
