-- Razvoj: probni podaci
INSERT INTO razvoj_log (opis) VALUES ('proba');
