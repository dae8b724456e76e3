-- Razvoj: probne tabele
CREATE TABLE IF NOT EXISTS razvoj_log (id INTEGER PRIMARY KEY, opis VARCHAR(200));
