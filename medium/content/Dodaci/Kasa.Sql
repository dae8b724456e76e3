-- Dodaci: kasa
ALTER TABLE kasa ADD COLUMN fiskalni_broj VARCHAR(20);
